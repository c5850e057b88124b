#pragma once

#include "common/Result.h"
#include "core/shipdata/SqlValue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shipdata {

// The bunker figures of `Bunkers.db` (table `Bunkers`, label `ZZ`, value `A`).
struct BunkerFigures
{
    QStringList dates;     // values of the rows labelled 'Date', as text to show
    QStringList times;     // values of the rows labelled 'Time', as text to show
    QList<SqlValue> items; // values of the other labelled rows: volumes (m3), in stored order
};

// All rows of `Bunkers` in stored order; rows with a NULL label are left out.
// Fails, naming the file, when the file or the table is missing or unreadable.
Result<BunkerFigures> readBunkers(const QString& path);

} // namespace shipdata
