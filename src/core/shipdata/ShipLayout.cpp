/*
 * Builds the tank grid of a ship from two databases in its folder. `loadShipLayout` reads the
 * cargo tank names and the capacity cells, and `buildShipLayout` checks them against the grid's
 * limits and joins them by position: the k-th cell gets the k-th name. The checks run before
 * anything is built, so a refused layout carries a problem and an error text but no cells. The
 * order of names and cells is therefore part of the data and must be kept by the readers.
 */
#include "core/shipdata/ShipLayout.h"

#include "common/NumberText.h"
#include "core/shipdata/Tankdata.h"

#include <QDir>
#include <QSet>

namespace shipdata {

namespace {

// Counted from 0, so columns 0 to 4 are allowed; the error texts add 1 and call column 5 "column
// 6".
constexpr int kLastTankColumn = 4;

ShipLayout refused(ShipLayout::Problem problem, QString error)
{
    ShipLayout layout;
    layout.problem = problem;
    layout.error = std::move(error);
    return layout;
}

} // namespace

// The two lists stay parallel, one entry per cell. The map holds one entry per name, so a repeated
// name would keep only its last capacity; `buildShipLayout` rules that out beforehand.
TankLists TankLists::fromCells(const QList<TankCell>& cells)
{
    TankLists lists;
    for (const TankCell& cell : cells) {
        lists.tanks1.append(cell.name);
        lists.stuff.append(cell.capacity);
        lists.grouped.insert(cell.name, cell.capacity);
    }
    return lists;
}

ShipLayout buildShipLayout(const QString& ship, const QStringList& cargoTankNames, const DataLayout& data)
{
    for (const CapacityCell& cell : data.cells) {
        if (cell.column > kLastTankColumn) {
            return refused(
                ShipLayout::Problem::InvalidData,
                QStringLiteral("The tank grid of %1 cannot be built: the layout table DATA of "
                               "Combinations.db holds the tank capacity %2 in column %3 of row %4, "
                               "but tanks may stand in the first five columns only.")
                    .arg(ship, numtext::fromDouble(cell.capacity))
                    .arg(cell.column + 1)
                    .arg(cell.row + 1));
        }
    }
    if (data.cells.size() > MaxGridTanks) {
        return refused(ShipLayout::Problem::InvalidData,
                       QStringLiteral("The tank grid of %1 cannot be built: the layout table DATA of "
                                      "Combinations.db holds %2 tank capacities, but the grid takes at most "
                                      "%3 cargo tanks.")
                           .arg(ship)
                           .arg(data.cells.size())
                           .arg(MaxGridTanks));
    }
    // Looking at the last cell is enough because the cells come row by row, so it has the highest
    // row. Row index 99 passes; 100 is refused and reported as row 101.
    if (!data.cells.isEmpty() && data.cells.last().row >= MaxGridRows) {
        return refused(
            ShipLayout::Problem::InvalidData,
            QStringLiteral("The tank grid of %1 cannot be built: the layout table DATA of "
                           "Combinations.db holds a tank capacity in row %2, but the grid takes at "
                           "most %3 rows.")
                .arg(ship)
                .arg(data.cells.last().row + 1)
                .arg(MaxGridRows));
    }
    // Must stand before the loops below, which take a name for every cell by index. Spare names
    // are allowed and stay unused.
    if (data.cells.size() > cargoTankNames.size()) {
        return refused(
            ShipLayout::Problem::InvalidData,
            QStringLiteral("The tank grid of %1 cannot be built: the layout table DATA of "
                           "Combinations.db holds %2 tank capacities, but Tankdata.db lists only %3 "
                           "cargo tanks.")
                .arg(ship)
                .arg(data.cells.size())
                .arg(cargoTankNames.size()));
    }

    // A tank name finds its cell: two cells of one name would leave one of
    // them out of every list and lost on the next ship change.
    QSet<QString> seen;
    // Only names that get a cell are compared; a repeat further down the list does no harm here.
    for (qsizetype k = 0; k < data.cells.size(); ++k) {
        const QString& name = cargoTankNames.at(k);
        if (seen.contains(name)) {
            return refused(
                ShipLayout::Problem::InvalidData,
                QStringLiteral("The tank grid of %1 cannot be built: Tankdata.db lists the cargo tank "
                               "%2 twice, but every tank needs a name of its own.")
                    .arg(ship, name));
        }
        seen.insert(name);
    }

    ShipLayout layout;
    for (qsizetype k = 0; k < data.cells.size(); ++k) {
        const CapacityCell& cell = data.cells.at(k);
        layout.cells.append({cargoTankNames.at(k), cell.capacity, cell.row, cell.column});
    }
    // Assigns the base part only, leaving `cells`, `problem` and `error` of the layout untouched.
    static_cast<TankLists&>(layout) = TankLists::fromCells(layout.cells);
    return layout;
}

ShipLayout loadShipLayout(const QString& ship, const QString& shipFolder)
{
    const QDir folder(shipFolder);
    // The names are read first, so when both databases are missing the error names Tankdata.db.
    auto names = readCargoTankNames(folder.filePath(QStringLiteral("Tankdata.db")));
    if (!names)
        return refused(ShipLayout::Problem::MissingData, names.error());
    auto data = readDataLayout(folder.filePath(QStringLiteral("Combinations.db")));
    if (!data)
        return refused(ShipLayout::Problem::MissingData, data.error());
    return buildShipLayout(ship, *names, *data);
}

} // namespace shipdata
