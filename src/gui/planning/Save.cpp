#include "planning/Save.h"

#include "ui_Save.h"

Save::Save(std::function<QString()> folder, QWidget* parent)
    : VoyageFileDialog(std::move(folder), parent), m_ui(std::make_unique<Ui::Save>())
{
    m_ui->setupUi(this);
    save();
}

Save::~Save() = default;

void Save::save()
{
    fill(m_ui->savelistWidget);
}

void Save::savsetText(const QModelIndex& index)
{
    takeEntry(m_ui->savelineEdit, index);
}
