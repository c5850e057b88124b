#include "planning/Save.h"

#include "planning/VoyageNames.h"
#include "ui_Save.h"

Save::Save(std::function<QString()> folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Save>()), m_folder(std::move(folder))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    save();
}

Save::~Save() = default;

void Save::save()
{
    m_ui->savelistWidget->clear();
    m_ui->savelistWidget->addItems(voyagefiles::names(m_folder()));
}

void Save::savsetText(const QModelIndex& index)
{
    m_ui->savelineEdit->setText(index.data().toString());
}
