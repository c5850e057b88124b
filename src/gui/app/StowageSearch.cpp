// The semi-automatic search through the ship's precomputed tank combinations.
//
// "OK" starts a search: the grid takes no clicks, "+" and " - " come alive
// and "OK" now stops it. Each "+" or " - " frees the selected product's tanks
// and stows it at once in the next larger or smaller combination of free,
// allowed tanks (one query on BINAIR per step); stopping keeps the last one.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "common/Failure.h"
#include "common/NumberText.h"
#include "planning/CombinationSearch.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

namespace {

const QString StartTitle = QStringLiteral("Brinewell - Semi-Automatic ");
const QString SearchTitle = QStringLiteral("Brinewell - Search");
const QString SearchingStyle = QStringLiteral("background-color: rgb(100, 220, 250)");

// The product's volume (field 3) as a number; a step cannot go on without it.
double productVolume(const ProductRow& product)
{
    const std::optional<double> volume = fieldNumber(product.volume);
    if (!volume)
        throw BrinewellError(QStringLiteral("The volume of the product '%1' is not a number: '%2'")
                                 .arg(product.product, fieldText(product.volume)));
    return *volume;
}

} // namespace

void Stowageprog::wireOk(bool toStop)
{
    using failure::guarded;
    // Only the search listens to "OK".
    disconnect(m_ui->oktoolButton, &QToolButton::clicked, this, nullptr);
    if (toStop)
        connect(m_ui->oktoolButton, &QToolButton::clicked, this,
                guarded("stopsearch", [this] { stopsearch(); }));
    else
        connect(m_ui->oktoolButton, &QToolButton::clicked, this,
                guarded("startsearch", [this] { startsearch(); }));
}

void Stowageprog::startsearch()
{
    if (searching())
        return;
    Ui::Stowage& ui = *m_ui;
    if (!selectedProduct(StartTitle))
        return;

    // Opened first: a ship without a readable Combinations.db leaves the
    // window as it was instead of half in search mode.
    m_search = std::make_unique<CombinationSearch>(
        m_app.paths().shipFile(currentShip(), QStringLiteral("Combinations.db")));

    for (QToolButton* button : {ui.oktoolButton, ui.plustoolButton, ui.mintoolButton})
        button->setStyleSheet(SearchingStyle);
    wireOk(true);
    m_grid->setEnabled(false);
    ui.plustoolButton->setEnabled(true);
    ui.mintoolButton->setEnabled(true);
}

void Stowageprog::stopsearch()
{
    Ui::Stowage& ui = *m_ui;
    // An empty style sheet gives the buttons their normal look again.
    for (QToolButton* button : {ui.oktoolButton, ui.plustoolButton, ui.mintoolButton})
        button->setStyleSheet(QString());
    wireOk(false);
    m_search.reset();
    m_grid->setEnabled(true);
    ui.plustoolButton->setEnabled(false);
    ui.mintoolButton->setEnabled(false);
    m_app.state().search = 0.0;
}

void Stowageprog::clearForStep(int row, ProductRow& product, SearchDirection direction)
{
    product.tank_volumes.clear();
    product.slack_tanks.clear();
    product.slack = QString();
    m_ui->slacklineEdit->clear();
    if (direction == SearchDirection::Smaller) {
        // Stepping back forgets the tanks the product was kept out of.
        product.not_in_tanks.clear();
        m_ui->donlineEdit->clear();
    }
    for (const QString& tank : std::as_const(product.tanks))
        m_grid->cellReset(tank);
    product.tanks.clear();
    // The product row must not go on showing the stowage just taken away; a
    // proposal writes it again.
    for (int column : {3, 4, 5})
        setCell(row, column, QString());
}

void Stowageprog::placeProposal(ProductRow& product, const Combination& combination, double volume)
{
    VoyageState& state = m_app.state();
    state.search = combination.volumes;
    Placement placed;
    try {
        placed = placeCombination(combination, m_ui->voldoubleSpinBox->value(), volume, state.grouped);
    } catch (const CombinationError& e) {
        // The cursor stands on the broken row, so the next step moves past it.
        m_app.prompter().inform(
            this, SearchTitle,
            QStringLiteral("<p>The tank combination %1 cannot be placed: %2.<p><p>%3 is left without Tanks; "
                           "please check the Combinations of this Vessel.<p>")
                .arg(combination.describe().toHtmlEscaped(), e.reason().toHtmlEscaped(),
                     product.product.toHtmlEscaped()));
        return;
    }
    product.tank_volumes = placed.tankVolumes;
    product.tanks = placed.tanks;
    product.slack = placed.slack;
    painterII();
}

void Stowageprog::plussearch()
{
    if (!searching())
        return;
    VoyageState& state = m_app.state();
    const int row = m_ui->verticalScrollBar->value();
    if (row < 0 || row >= state.table.size())
        return; // the selector stands past the last product
    ProductRow& product = state.table[row];
    const double volume = productVolume(product);
    const double needed = neededTotal(m_ui->voldoubleSpinBox->value(), volume);

    clearForStep(row, product, SearchDirection::Larger);
    if (state.search < needed)
        state.search = needed;
    const std::optional<Combination> found = m_search->larger(
        state.search, blockedCapacities(state.table, row, SearchDirection::Larger, state.grouped));
    if (!found) {
        m_app.prompter().inform(this, SearchTitle,
                                QStringLiteral("<p>Please Check the Entered Quantities of the Product, This "
                                               "Seems to be More Than the Vessel can Carry.<p>"));
        stopsearch();
        return;
    }
    placeProposal(product, *found, volume);
}

void Stowageprog::minsearch()
{
    if (!searching())
        return;
    VoyageState& state = m_app.state();
    const int row = m_ui->verticalScrollBar->value();
    if (row < 0 || row >= state.table.size())
        return; // the selector stands past the last product
    ProductRow& product = state.table[row];
    const double volume = productVolume(product);
    const double needed = neededTotal(m_ui->voldoubleSpinBox->value(), volume);

    clearForStep(row, product, SearchDirection::Smaller);
    if (state.search < needed) {
        m_app.beep();
        stopsearch();
        return;
    }
    const std::optional<Combination> found = m_search->smaller(
        state.search, blockedCapacities(state.table, row, SearchDirection::Smaller, state.grouped));
    if (!found)
        return; // nothing smaller: the product stays without tanks, the search goes on
    placeProposal(product, *found, volume);
}
