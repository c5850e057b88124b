// The tank grid of the main window: building it from the ship's files and
// repainting it from the voyage table.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "common/NumberText.h"
#include "history/LastCargoes.h"
#include "planning/StowageMath.h"
#include "planning/TankGrid.h"
#include "shipdata/Particulars.h"
#include "shipdata/ShipLayout.h"
#include "ui_Stowage.h"

// Builds the tank grid from the ship's files and repaints grid and product table from the voyage
// state. create() has to run first: it fills the tank names and the capacities by name that the
// other methods look up. painterI and painterII colour the cells and then let setData write the
// texts, while painterIII fills only the table. updatetable recomputes the stowed volumes when
// they have to follow the fill in the spin box.
void Stowageprog::create()
{
    const QString ship = currentShip();
    const DataRoot& paths = m_app.paths();
    VoyageState& state = m_app.state();
    m_shownShip = ship;

    // Without a readable number the field keeps its text.
    if (const auto imo = shipdata::readImo(paths.shipFile(ship, QStringLiteral("Particulars.rnd"))))
        m_ui->imonrlineEdit->setText(*imo);

    QList<TankGrid::Cell> cells;
    QString layoutError;
    if (!ship.isEmpty()) {
        const shipdata::ShipLayout layout = shipdata::loadShipLayout(ship, paths.shipFolder(ship));
        for (const shipdata::TankCell& c : layout.cells)
            cells.append({c.name, c.capacity, c.row, c.column});
        // Only invalid data has its own message; with other problems the general notice below
        // appears if no tank came out.
        if (layout.problem == shipdata::ShipLayout::Problem::InvalidData)
            layoutError = layout.error;
    }
    m_grid->build(cells);
    state.tanks1 = m_grid->names();
    // Emptied first, so no capacity of the ship shown before can be found under a tank name.
    state.stuff.clear();
    state.grouped.clear();
    for (const auto& c : std::as_const(cells)) {
        state.stuff.append(c.capacity);
        state.grouped.insert(c.name, c.capacity);
    }

    if (!layoutError.isEmpty()) {
        m_app.prompter().inform(this, QStringLiteral("Brinewell - Creating Tanks Grid"),
                                QStringLiteral("<p>%1<p>").arg(layoutError.toHtmlEscaped()));
    } else if (state.tanks1.isEmpty()) {
        m_app.prompter().inform(
            this, QStringLiteral("Brinewell - Creating Tanks Grid"),
            QStringLiteral("<p> Please fill in a Vessel, together with the Combinations and "
                           "Tankdata \nof this Vessel involved.<p>"));
    }
    // One row per tank, the limit addItem checks against.
    m_ui->tableWidget->setRowCount(state.tanks1.size());
    toolTip();
}

void Stowageprog::toolTip()
{
    const VoyageState& state = m_app.state();
    const QMap<QString, QStringList> history =
        history::readCargoColumns(m_app.paths().shipFile(currentShip(), QStringLiteral("History.db")));
    for (const QString& name : state.tanks1) {
        const auto found = history.constFind(name);
        // A tank without history gets an empty text, which replaces the tip of an earlier call.
        m_grid->setToolTip(name, found == history.cend() ? QString() : history::lastCargoesTip(*found));
    }
}

// Writes the texts of stowed products. The table cells are set inside the tank loop, so a row
// without tanks is not touched here.
void Stowageprog::setData()
{
    const VoyageTable& table = m_app.state().table;
    for (int i = 0; i < table.size(); ++i) {
        const ProductRow& product = table.at(i);
        for (const QString& tank : product.tanks) {
            m_grid->textReset(tank);
            m_grid->productLines(tank, product.product, product.load_port, product.disch_port);
            // A name ending in P is aligned left, the others right: 3P left, 3S right.
            m_grid->alignFirstLine(tank, tank.endsWith(QLatin1Char('P')) ? Qt::AlignLeft : Qt::AlignRight);
            const double offered = stowage::offeredVolume(product.tank_volumes);
            setCell(i, 1, fieldText(product.tons));
            setCell(i, 2, fieldText(product.volume));
            setCell(i, 4, numtext::fromDouble(offered));
            setCell(i, 5, product.slack);
            setCell(i, 6, product.load_port);
            setCell(i, 7, product.disch_port);
            setCell(i, 3, stowage::offeredTonnesText(offered, product.actual_density));
        }
    }
    // A separate pass after the first, because textReset on a tank must not follow its slack line.
    for (const ProductRow& product : table) {
        for (const QString& tank : product.slack_tanks) {
            m_grid->slackLine(tank);
            m_grid->sideAlign(tank);
        }
    }
}

void Stowageprog::painterI()
{
    VoyageTable& table = m_app.state().table;
    // The range ends one past the last product: with 3 products, rows 0 to 2 select one and 3
    // selects none.
    m_ui->verticalScrollBar->setMaximum(table.size());
    for (int i = 0; i < table.size(); ++i) {
        ProductRow& product = table[i];
        // A product without tanks is not given a colour here, hence the check before the colour is
        // used.
        if (!product.tanks.isEmpty())
            ensureColour(product);
        writeProductColumns(i, product);
        if (product.colour) {
            for (const QString& tank : product.tanks)
                m_grid->setColour(tank, *product.colour);
        }
    }
    setData();
}

// Repaints after a stowage change, for instance a search proposal. Rows of products without tanks
// stay as they are.
void Stowageprog::painterII()
{
    VoyageTable& table = m_app.state().table;
    const int selected = m_ui->verticalScrollBar->value();
    const bool anyStowed =
        std::any_of(table.cbegin(), table.cend(), [](const ProductRow& p) { return !p.tanks.isEmpty(); });
    // The selector may stand one past the last product, so the row is checked before it is used as
    // an index.
    if (anyStowed && selected >= 0 && selected < table.size())
        ensureColour(table[selected]);
    for (int i = 0; i < table.size(); ++i) {
        const ProductRow& product = table.at(i);
        if (product.tanks.isEmpty())
            continue;
        if (product.colour) {
            for (const QString& tank : product.tanks)
                m_grid->setColour(tank, *product.colour);
        }
        setNameCell(i, product);
    }
    setData();
}

// Gives every product a colour, stowed or not, and blanks the stowage columns. Only the cells are
// emptied; the volumes and slack in the voyage table remain.
void Stowageprog::painterIII()
{
    VoyageTable& table = m_app.state().table;
    m_ui->verticalScrollBar->setMaximum(table.size());
    for (int i = 0; i < table.size(); ++i) {
        ProductRow& product = table[i];
        ensureColour(product);
        writeProductColumns(i, product);
        for (int c : {3, 4, 5})
            setCell(i, c, QString());
    }
}

void Stowageprog::updatetable()
{
    // No rows means no tanks, so there is nothing to compute.
    if (m_ui->tableWidget->rowCount() == 0)
        return;
    VoyageState& state = m_app.state();
    const double fill = m_ui->voldoubleSpinBox->value();
    for (int i = 0; i < state.table.size(); ++i) {
        ProductRow& product = state.table[i];
        product.tank_volumes.clear();
        for (const QString& tank : std::as_const(product.slack_tanks))
            m_grid->removeLastLine(tank);
        // Slack marks do not survive the new volumes and have to be set again by clicking.
        product.slack_tanks.clear();
        for (const QString& tank : std::as_const(product.tanks)) {
            // A tank this ship does not have is left out instead of counting with a capacity of 0,
            // so there can be fewer volumes than tanks.
            if (state.grouped.contains(tank))
                product.tank_volumes.append(stowage::stowedVolume(fill, state.grouped.value(tank)));
        }
        if (product.tanks.isEmpty())
            continue;
        const double offered = stowage::offeredVolume(product.tank_volumes);
        product.slack = stowage::repaintSlackText(offered, fieldNumber(product.volume));
        setCell(i, 1, fieldText(product.tons));
        setCell(i, 2, fieldText(product.volume));
        setCell(i, 3, stowage::offeredTonnesText(offered, product.actual_density));
        setCell(i, 4, numtext::fromDouble(offered));
        setCell(i, 5, product.slack);
    }
}
