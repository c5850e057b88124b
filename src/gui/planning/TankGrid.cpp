#include "planning/TankGrid.h"

#include "common/NumberText.h"
#include "planning/ClickableQTextEdit.h"

#include <QGridLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

void alignBlock(QTextEdit* edit, int blockNumber, Qt::Alignment alignment)
{
    QTextBlock block = edit->document()->findBlockByNumber(blockNumber);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(alignment);
    cursor.setBlockFormat(format);
}

// Appends a paragraph that takes over the alignment of the first line, where
// the cell's own cursor stays.
void appendLine(QTextEdit* edit, const QString& text)
{
    const QTextBlockFormat first = edit->document()->firstBlock().blockFormat();
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(first);
    cursor.insertText(text);
}

std::optional<Qt::Alignment> sideOf(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    switch (name.back().unicode()) {
    case 'P':
        return Qt::AlignLeft;
    case 'S':
        return Qt::AlignRight;
    case 'C':
        return Qt::AlignHCenter;
    default:
        return std::nullopt;
    }
}

} // namespace

TankGrid::TankGrid(QGridLayout* layout, QObject* parent) : QObject(parent), m_layout(layout) {}

QString TankGrid::firstForm(const QString& name, double capacity)
{
    return name + QStringLiteral(" = ") + numtext::fromDouble(capacity);
}

QString TankGrid::secondForm(const QString& name, double capacity)
{
    return name + QStringLiteral("= ") + numtext::fromDouble(capacity);
}

void TankGrid::build(const QList<Cell>& cells)
{
    for (const Cell& c : cells) {
        auto* edit = new ClickableQTextEdit(c.name);
        edit->setPlainText(firstForm(c.name, c.capacity));
        const Qt::Alignment columnAlignment = c.column == 0   ? Qt::AlignLeft
                                              : c.column == 4 ? Qt::AlignRight
                                                              : Qt::AlignHCenter;
        alignBlock(edit, 0, columnAlignment);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        edit->setPalette(palette);
        connect(edit, &ClickableQTextEdit::clicked, this, &TankGrid::clicked);
        m_layout->addWidget(edit, c.row, c.column);
        m_cells.insert(c.name, edit);
        m_capacity.insert(c.name, c.capacity);
        m_order.append(c.name);
    }
}

void TankGrid::clear()
{
    for (ClickableQTextEdit* edit : std::as_const(m_cells)) {
        m_layout->removeWidget(edit);
        delete edit;
    }
    m_cells.clear();
    m_capacity.clear();
    m_order.clear();
}

ClickableQTextEdit* TankGrid::cell(const QString& name) const
{
    return m_cells.value(name, nullptr);
}

QStringList TankGrid::lines(const QString& name) const
{
    QStringList out;
    if (auto* edit = cell(name)) {
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            out.append(b.text());
    }
    return out;
}

bool TankGrid::showsProduct(const QString& name) const
{
    const QStringList l = lines(name);
    return l.size() > 1 && !l.at(1).isEmpty();
}

Qt::Alignment TankGrid::lineAlignment(const QString& name, int line) const
{
    if (auto* edit = cell(name)) {
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        if (block.isValid())
            return block.blockFormat().alignment();
    }
    return {};
}

QColor TankGrid::colour(const QString& name) const
{
    if (auto* edit = cell(name))
        return edit->palette().color(QPalette::Base);
    return {};
}

void TankGrid::textReset(const QString& name)
{
    auto* edit = cell(name);
    if (!edit)
        return;
    edit->clear();
    edit->setPlainText(secondForm(name, m_capacity.value(name)));
    sideAlign(name);
}

void TankGrid::cellReset(const QString& name)
{
    setColour(name, QColor(Qt::white));
    textReset(name);
}

void TankGrid::productLines(const QString& name, const QString& product, const QString& loadPort,
                            const QString& dischPort)
{
    auto* edit = cell(name);
    if (!edit)
        return;
    alignBlock(edit, 0, Qt::AlignHCenter);
    appendLine(edit, product);
    appendLine(edit, loadPort + QStringLiteral(" / ") + dischPort);
}

void TankGrid::slackLine(const QString& name)
{
    auto* edit = cell(name);
    if (!edit)
        return;
    alignBlock(edit, 0, Qt::AlignHCenter);
    appendLine(edit, QStringLiteral("Slack"));
}

void TankGrid::removeLastLine(const QString& name)
{
    auto* edit = cell(name);
    if (!edit)
        return;
    QTextDocument* doc = edit->document();
    const QTextBlock last = doc->lastBlock();
    if (!last.isValid() || last == doc->firstBlock())
        return;
    QTextCursor cursor(doc);
    cursor.setPosition(last.position() - 1); // the paragraph break before the last line
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TankGrid::sideAlign(const QString& name)
{
    if (const auto side = sideOf(name))
        alignFirstLine(name, *side);
}

void TankGrid::alignFirstLine(const QString& name, Qt::Alignment alignment)
{
    if (auto* edit = cell(name))
        alignBlock(edit, 0, alignment);
}

void TankGrid::setColour(const QString& name, const QColor& colour)
{
    auto* edit = cell(name);
    if (!edit)
        return;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

void TankGrid::setColour(const QString& name, const Colour& colour)
{
    setColour(name, QColor(colour[0], colour[1], colour[2]));
}

void TankGrid::setToolTip(const QString& name, const QString& tip)
{
    if (auto* edit = cell(name))
        edit->setToolTip(tip);
}

void TankGrid::setEnabled(bool enabled)
{
    for (ClickableQTextEdit* edit : std::as_const(m_cells))
        edit->setEnabled(enabled);
}
