// Manual stowage: placing the selected product by clicking tank cells.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "common/NumberText.h"
#include "planning/StowageMath.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

namespace {

// Turns a click on a tank cell into a change of the selected product's stowage. The two check
// boxes choose the meaning of the click: plain stows or frees the tank, Slack marks it as a slack
// tank, Not in forbids it. Each handler edits the product's tank lists together with the grid,
// since the row in the voyage table and the cells must tell the same story. A refused click
// returns false before anything has changed, and handle_click then skips its closing repaint.
const QString ClickTitle = QStringLiteral("Brinewell - Stowing Products");

} // namespace

void Stowageprog::handle_click(const QString& name)
{
    Ui::Stowage& ui = *m_ui;
    const std::optional<int> selected = selectedProduct(ClickTitle);
    if (!selected)
        return;
    const int row = *selected;
    ProductRow& product = m_app.state().table[row];

    const bool slack = ui.slackcheckBox->isChecked();
    const bool notIn = ui.doncheckBox->isChecked();
    if (slack && notIn) {
        m_app.prompter().inform(
            this, ClickTitle,
            QStringLiteral("<p>Please select Slack... or Not in...<p><p>Or unselect Slack... "
                           "and Not in... for Stowing Products<p>"));
    } else if (slack) {
        if (!slackClick(product, name))
            return;
    } else if (notIn) {
        notInClick(row, product, name);
    } else if (!plainClick(row, product, name)) {
        return;
    }

    m_grid->sideAlign(name);
    // Columns 4 and 5 are written by the handlers; column 3 is left to this place because it needs
    // the volumes as they stand after the click.
    setCell(row, 3,
            stowage::offeredTonnesText(stowage::offeredVolume(product.tank_volumes), product.actual_density));
}

// A click on the product's own tank frees it, one on an unoccupied tank assigns it. False means
// refused: the tank is forbidden for this product or already shows one.
bool Stowageprog::plainClick(int row, ProductRow& product, const QString& name)
{
    const VoyageState& state = m_app.state();
    const double fill = m_ui->voldoubleSpinBox->value();
    if (product.not_in_tanks.contains(name))
        return false;

    if (product.tanks.contains(name)) {
        // Release.
        if (product.slack_tanks.removeAll(name) > 0)
            m_ui->slacklineEdit->setText(product.slack_tanks.join(QStringLiteral(" - ")));
        product.tanks.removeAll(name);
        m_grid->cellReset(name);
        // The entry is found by value, so the fill must be the one the list was computed with. Of
        // two tanks with equal capacity only one entry goes, and the other tank keeps its own.
        product.tank_volumes.removeOne(stowage::stowedVolume(fill, state.grouped.value(name)));
        setCell(row, 4, numtext::fromDouble(stowage::offeredVolume(product.tank_volumes)));
    } else {
        // Assignment: a tank holds one product only.
        if (m_grid->showsProduct(name))
            return false;
        // Must come before the colouring below, which dereferences the optional colour.
        ensureColour(product);
        product.tanks.append(name);
        // The volumes are rebuilt for all of the product's tanks at the present fill, so that one
        // list never mixes two fill values.
        product.tank_volumes.clear();
        for (const QString& tank : std::as_const(product.tanks))
            product.tank_volumes.append(stowage::stowedVolume(fill, state.grouped.value(tank)));
        for (const QString& tank : std::as_const(product.tanks))
            m_grid->setColour(tank, *product.colour);
        setNameCell(row, product);
        setCell(row, 1, fieldText(product.tons));
        setCell(row, 2, fieldText(product.volume));
        setCell(row, 4, numtext::fromDouble(stowage::offeredVolume(product.tank_volumes)));
        m_grid->productLines(name, m_ui->productlineEdit->text(), m_ui->loadlineEdit->text(),
                             m_ui->dischlineEdit->text());
    }

    const QString slack =
        stowage::clickSlackText(stowage::offeredVolume(product.tank_volumes), fieldNumber(product.volume));
    if (slack == QLatin1String("0")) {
        // Nothing left over: no tank is a slack tank any more.
        for (const QString& tank : std::as_const(product.slack_tanks))
            m_grid->removeLastLine(tank);
        product.slack_tanks.clear();
        m_ui->slacklineEdit->clear();
    }
    // The text is also kept in the product, because setData writes this column from there.
    setCell(row, 5, slack);
    product.slack = slack;
    return true;
}

// Toggles the slack mark and leaves the stowed volumes alone. False when the tank is not one of
// the product's.
bool Stowageprog::slackClick(ProductRow& product, const QString& name)
{
    if (product.slack_tanks.contains(name)) {
        product.slack_tanks.removeAll(name);
        m_grid->removeLastLine(name);
    } else {
        // Only the product's own tanks can be slack tanks.
        if (!product.tanks.contains(name))
            return false;
        product.slack_tanks.append(name);
        for (const QString& tank : std::as_const(product.slack_tanks))
            m_grid->alignFirstLine(tank, Qt::AlignHCenter);
        m_grid->slackLine(name);
        for (const QString& tank : std::as_const(product.slack_tanks))
            m_grid->sideAlign(tank);
    }
    m_ui->slacklineEdit->setText(product.slack_tanks.join(QStringLiteral(" - ")));
    return true;
}

// Toggles the ban on a tank. Lifting it does not stow the tank again; that takes a plain click.
void Stowageprog::notInClick(int row, ProductRow& product, const QString& name)
{
    if (product.not_in_tanks.contains(name)) {
        product.not_in_tanks.removeAll(name);
    } else if (product.tanks.contains(name)) {
        // The product's own tank becomes forbidden: it is freed first.
        product.tanks.removeAll(name);
        m_grid->cellReset(name);
        product.not_in_tanks.append(name);
        const double fill = m_ui->voldoubleSpinBox->value();
        product.tank_volumes.removeOne(stowage::stowedVolume(fill, m_app.state().grouped.value(name)));
        const double offered = stowage::offeredVolume(product.tank_volumes);
        setCell(row, 4, numtext::fromDouble(offered));
        product.slack = stowage::clickSlackText(offered, fieldNumber(product.volume));
        setCell(row, 5, product.slack);
        if (product.slack_tanks.removeAll(name) > 0) {
            for (const QString& tank : std::as_const(product.slack_tanks))
                m_grid->removeLastLine(tank);
            product.slack_tanks.clear();
        }
        m_ui->slacklineEdit->setText(product.slack_tanks.join(QStringLiteral(" _ ")));
    } else {
        // A tank the product does not use is only put on the list; its cell keeps its content.
        product.not_in_tanks.append(name);
    }
    m_ui->donlineEdit->setText(product.not_in_tanks.join(QStringLiteral(" - ")));
}
