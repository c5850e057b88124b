#include "gui/planning/VoyageFileDialog.h"

#include "common/Failure.h"
#include "core/voyage/VoyageNames.h"

#include <QLineEdit>
#include <QListWidget>
#include <QModelIndex>
#include <QPushButton>

VoyageFileDialog::VoyageFileDialog(std::function<QString()> folder, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void VoyageFileDialog::attach(QListWidget* list, QLineEdit* name, QPushButton* ok, QPushButton* cancel,
                              const char* listClickOperation)
{
    using failure::guarded;
    m_list = list;
    m_name = name;
    connect(ok, &QPushButton::clicked, this, [this] { emit confirmed(m_name->text()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(list, &QListWidget::clicked, this,
            guarded(listClickOperation, [this](const QModelIndex& index) { takeEntry(index); }));
    fill();
}

void VoyageFileDialog::fill()
{
    m_list->clear();
    m_list->addItems(voyagefiles::names(m_folder()));
}

void VoyageFileDialog::takeEntry(const QModelIndex& index)
{
    m_name->setText(index.data().toString());
}
