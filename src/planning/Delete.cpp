#include "planning/Delete.h"

#include "planning/VoyageNames.h"
#include "ui_Delete.h"

Delete::Delete(std::function<QString()> folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Delete>()), m_folder(std::move(folder))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    delete_();
}

Delete::~Delete() = default;

void Delete::delete_()
{
    m_ui->dellistWidget->clear();
    m_ui->dellistWidget->addItems(voyagefiles::names(m_folder()));
}

void Delete::delsetText(const QModelIndex& index)
{
    m_ui->dellineEdit->setText(index.data().toString());
}
