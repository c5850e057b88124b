#pragma once

#include "common/Result.h"
#include "core/shipdata/SqlValue.h"

#include <QList>
#include <QString>
#include <optional>

namespace shipdata {

// A position of the table `DATA` of `Combinations.db` that holds a tank
// capacity (m3); row and column are the grid's.
struct CapacityCell
{
    int row = 0;
    int column = 0;
    double capacity = 0.0;

    bool operator==(const CapacityCell&) const = default;
};

// The grid layout as stored in `DATA`.
struct DataLayout
{
    int rowCount = 0;
    int columnCount = 0;
    QList<CapacityCell> cells; // row by row, left to right
};

// A DATA cell is a capacity when it holds a number or a text that reads as a
// decimal number ("1000" and 1000.0 are the same capacity).
std::optional<double> cellCapacity(const SqlValue& cell);

// All rows (stored order) and columns (declared order) of `DATA`. Fails,
// naming the file, when the file or the table is missing or unreadable.
Result<DataLayout> readDataLayout(const QString& path);

// The flag column of a tank in `BINAIR`: "CT" and its capacity in the number
// text form (CT1000.0, CT1234.5). Write it into SQL with quoteIdentifier.
QString flagColumnName(double capacity);

// The capacities of a `tanknr` entry: "[" then numbers separated by commas
// (blanks allowed) then "]", e.g. "[1000.0, 1500]". "[]" is an empty list.
// Any other text is refused with the reason ("the entry 'x' is not a number").
Result<QList<double>> parseTankNumbers(const QString& text);

// The `tanknr` text of a list of capacities: "[1000.0, 1500.0]".
QString tankNumbersText(const QList<double>& capacities);

} // namespace shipdata
