#pragma once

#include "core/shipdata/Combinations.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace shipdata {

// What the program takes of a ship. The tank grid shows at most
// MaxGridTanks cargo tanks (five columns of MaxGridRows rows would hold more,
// but a grid of that many cells takes long to build and cannot be read on a
// screen); the experience table keeps a column per cargo tank beside six of
// its own and SQLite allows 2000 columns, so it takes at most
// MaxExperienceTanks. The grid's limit is the lower one and is the one
// enforced: a ship beyond it is refused when its grid is built.
inline constexpr int MaxGridTanks = 100;
inline constexpr int MaxGridRows = 100;
inline constexpr int MaxExperienceTanks = 2000 - 6;
static_assert(MaxGridTanks <= MaxExperienceTanks);

// One cargo tank cell of the tank grid.
struct TankCell
{
    QString name;          // the tank's name (the k-th cargo tank of tankdata)
    double capacity = 0.0; // its 100 % capacity (m3), from DATA
    int row = 0;           // grid row
    int column = 0;        // grid column, 0 to 4

    bool operator==(const TankCell&) const = default;
};

// The tank lists of a ship, built once from its grid cells and shared by the
// voyage state and the grid: names and 100 % capacities in creation order, and
// the capacity of each name.
struct TankLists
{
    QStringList tanks1;            // cell names in creation order
    QList<double> stuff;           // cell capacities in creation order
    QMap<QString, double> grouped; // name -> capacity

    static TankLists fromCells(const QList<TankCell>& cells);
    void clearTankLists()
    {
        tanks1.clear();
        stuff.clear();
        grouped.clear();
    }
    bool operator==(const TankLists&) const = default;
};

// The tank grid of a ship: the cells in creation order (DATA row by row, left
// to right) and the tank lists built from them.
struct ShipLayout : TankLists
{
    enum class Problem
    {
        None,        // the layout is usable (it may still hold no cells)
        MissingData, // Tankdata.db or Combinations.db or its table is missing or unreadable
        InvalidData, // the data break the layout rules; refuse it with `error`
    };

    QList<TankCell> cells;
    Problem problem = Problem::None;
    QString error; // what went wrong; empty when problem is None

    bool ok() const { return problem == Problem::None; }
    const TankLists& lists() const { return *this; }
};

// Pairs the capacity cells of DATA with the cargo tank names by position.
// `ship` names the ship in the error text. Refused (InvalidData, no cells):
// more capacity cells than cargo tanks, a capacity beyond column 4, more than
// MaxGridTanks capacity cells or a capacity below row MaxGridRows.
// Fewer capacity cells than tanks gives cells for the first tanks only.
ShipLayout buildShipLayout(const QString& ship, const QStringList& cargoTankNames, const DataLayout& data);

// Reads Tankdata.db and Combinations.db of the ship folder and builds the
// layout. A missing or unreadable file or table gives MissingData and no cells.
ShipLayout loadShipLayout(const QString& ship, const QString& shipFolder);

} // namespace shipdata
