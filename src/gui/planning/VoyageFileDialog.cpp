#include "planning/VoyageFileDialog.h"

#include "planning/VoyageNames.h"

#include <QLineEdit>
#include <QListWidget>
#include <QModelIndex>

VoyageFileDialog::VoyageFileDialog(std::function<QString()> folder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void VoyageFileDialog::fill(QListWidget* list) const
{
    list->clear();
    list->addItems(voyagefiles::names(m_folder()));
}

void VoyageFileDialog::takeEntry(QLineEdit* edit, const QModelIndex& index)
{
    edit->setText(index.data().toString());
}
