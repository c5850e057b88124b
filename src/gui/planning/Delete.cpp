#include "planning/Delete.h"

#include "ui_Delete.h"

Delete::Delete(std::function<QString()> folder, QWidget* parent)
    : VoyageFileDialog(std::move(folder), parent), m_ui(std::make_unique<Ui::Delete>())
{
    m_ui->setupUi(this);
    delete_();
}

Delete::~Delete() = default;

void Delete::delete_()
{
    fill(m_ui->dellistWidget);
}

void Delete::delsetText(const QModelIndex& index)
{
    takeEntry(m_ui->dellineEdit, index);
}
