#include "planning/Load.h"

#include "planning/VoyageNames.h"
#include "ui_Load.h"

Load::Load(std::function<QString()> folder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Load>()), m_folder(std::move(folder))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    load();
}

Load::~Load() = default;

void Load::load()
{
    m_ui->loadlistWidget->clear();
    m_ui->loadlistWidget->addItems(voyagefiles::names(m_folder()));
}

void Load::loasetText(const QModelIndex& index)
{
    m_ui->loadlineEdit->setText(index.data().toString());
}
