// The voyage table: adding, showing, updating and removing products.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

void Stowageprog::addItem() {}

void Stowageprog::setItem1(int row)
{
    Q_UNUSED(row);
}

void Stowageprog::setItem2(const QModelIndex& index)
{
    Q_UNUSED(index);
}

void Stowageprog::save() {}

void Stowageprog::deleteCargo() {}

void Stowageprog::new_file()
{
    VoyageState& state = m_app.state();
    state.table.clear();
    clearCargoDetails();
    m_ui->tableWidget->setRowCount(0);
    m_ui->tableWidget->setRowCount(state.tanks1.size());
    for (const QString& tank : std::as_const(state.tanks1))
        m_grid->cellReset(tank);
}
