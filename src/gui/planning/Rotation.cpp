#include "planning/Rotation.h"

#include "ui_Rotation.h"

Rotation::Rotation(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::Rotation>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Connected first, so the dialog is closed before anyone else hears the click.
    connect(m_ui->pushButton, &QPushButton::clicked, this, &QDialog::close);
}

Rotation::~Rotation() = default;
