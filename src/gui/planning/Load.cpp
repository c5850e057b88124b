#include "planning/Load.h"

#include "ui_Load.h"

Load::Load(std::function<QString()> folder, QWidget* parent)
    : VoyageFileDialog(std::move(folder), parent), m_ui(std::make_unique<Ui::Load>())
{
    m_ui->setupUi(this);
    load();
}

Load::~Load() = default;

void Load::load()
{
    fill(m_ui->loadlistWidget);
}

void Load::loasetText(const QModelIndex& index)
{
    takeEntry(m_ui->loadlineEdit, index);
}
