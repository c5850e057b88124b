#pragma once

#include "common/Result.h"
#include "core/shipdata/SqlValue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shipdata {

// One row of the table `tankdata` of `Tankdata.db`: a tank or weight item.
struct TankdataRow
{
    QString name;       // TANKNAME (a NULL name reads as the empty text)
    SqlValue sg;        // SG: '0.000' (as text) for cargo tanks
    SqlValue hundred;   // HUNDRED: 100 % capacity or the item's figure; may be NULL or empty
    SqlValue product;   // product: the row's group ('' for cargo tanks, 'Ballast', 'Misc', ...)
    SqlValue lcg;       // LCG (m)
    SqlValue tcg;       // TCG (m)
    bool cargo = false; // SG equals the text '0.000' under SQLite's comparison rules: a grid cargo tank

    // Rows with a HUNDRED value are the ones the trim window lists.
    bool hasHundred() const { return !isEmptyValue(hundred); }
};

// The cargo tank names: TANKNAME of the rows whose SG equals the text '0.000'
// under SQLite's comparison rules, in stored order. Fails (naming the file)
// when the file or the table is missing or unreadable.
Result<QStringList> readCargoTankNames(const QString& path);

// All rows of `tankdata` in stored order.
Result<QList<TankdataRow>> readTankdataRows(const QString& path);

} // namespace shipdata

namespace SQLite {
class Database;
}

namespace shipdata::detail {

// The same from a database already open, for a reader that opens and checks
// it itself (the ship data check). Throws SQLite::Exception when the rows
// cannot be read.
QList<TankdataRow> tankdataRows(SQLite::Database& db);

} // namespace shipdata::detail
