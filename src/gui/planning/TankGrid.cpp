#include "planning/TankGrid.h"

#include "planning/ClickableQTextEdit.h"
#include "planning/GridModel.h"

#include <QGridLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TankGrid::TankGrid(GridModel& model, QGridLayout* layout, QObject* parent)
    : QObject(parent), m_model(model), m_layout(layout)
{
    connect(&m_model, &GridModel::rebuilt, this, &TankGrid::rebuild);
    connect(&m_model, &GridModel::tankChanged, this, &TankGrid::render);
    rebuild();
}

ClickableQTextEdit* TankGrid::cell(const QString& name) const
{
    return m_cells.value(name, nullptr);
}

void TankGrid::setEnabled(bool enabled)
{
    for (ClickableQTextEdit* edit : std::as_const(m_cells))
        edit->setEnabled(enabled);
}

void TankGrid::rebuild()
{
    for (ClickableQTextEdit* edit : std::as_const(m_cells)) {
        m_layout->removeWidget(edit);
        delete edit;
    }
    m_cells.clear();
    for (const GridModel::Tank& tank : m_model.tanks()) {
        auto* edit = new ClickableQTextEdit(tank.name);
        connect(edit, &ClickableQTextEdit::clicked, this, &TankGrid::clicked);
        m_layout->addWidget(edit, tank.row, tank.column);
        m_cells.insert(tank.name, edit);
        render(tank.name);
    }
}

void TankGrid::render(const QString& name)
{
    ClickableQTextEdit* edit = cell(name);
    const GridModel::Tank* tank = m_model.tank(name);
    if (!edit || !tank)
        return;

    // One paragraph per line: the first with the tank's own alignment, the
    // others centred.
    QTextDocument* doc = edit->document();
    doc->clear();
    QTextCursor cursor(doc);
    for (qsizetype i = 0; i < tank->lines.size(); ++i) {
        QTextBlockFormat format;
        format.setAlignment(i == 0 ? tank->firstLine : Qt::AlignHCenter);
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.insertText(tank->lines.at(i));
    }

    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(tank->colour[0], tank->colour[1], tank->colour[2]));
    edit->setPalette(palette);
    edit->setToolTip(tank->toolTip);
}
