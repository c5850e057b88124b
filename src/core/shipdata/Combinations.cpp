/*
 * Reads the DATA grid into a list of capacity cells, and turns capacities into the texts that name
 * tanks elsewhere: flag column names and bracketed lists. parseTankNumbers reads the bracketed
 * form that tankNumbersText writes.
 */
#include "core/shipdata/Combinations.h"

#include "common/NumberText.h"
#include "core/shipdata/Sqlite.h"

#include <QStringList>

namespace shipdata {

std::optional<double> cellCapacity(const SqlValue& cell)
{
    return valueNumber(cell);
}

Result<DataLayout> readDataLayout(const QString& path)
{
    auto db = detail::openReadOnly(path);
    if (!db)
        return Result<DataLayout>::failure(db.error());
    try {
        const QString sql = QStringLiteral("SELECT * FROM DATA") + storedOrder(**db, QStringLiteral("DATA"));
        SQLite::Statement query(**db, sql.toStdString());
        DataLayout layout;
        layout.columnCount = query.getColumnCount();
        int row = 0;
        while (query.executeStep()) {
            for (int column = 0; column < layout.columnCount; ++column) {
                // Cells that do not read as a number are left out, so each kept cell carries its
                // own zero-based position: a capacity in the second row, third column is stored
                // with row 1, column 2.
                if (auto capacity = cellCapacity(detail::columnValue(query.getColumn(column))))
                    layout.cells.append({row, column, *capacity});
            }
            // Rows without a capacity count too, so rowCount is the full height of the grid.
            ++row;
        }
        layout.rowCount = row;
        return Result<DataLayout>::success(layout);
    } catch (const std::exception& e) {
        return Result<DataLayout>::failure(detail::readError(path, QString::fromStdString(e.what())));
    }
}

QString flagColumnName(double capacity)
{
    // The name depends on the capacity alone, so two tanks of equal capacity would get the same
    // column name.
    return QStringLiteral("CT") + numtext::fromDouble(capacity);
}

Result<QList<double>> parseTankNumbers(const QString& text)
{
    using R = Result<QList<double>>;
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 2)
        return R::failure(QStringLiteral("its tank list is not written as [capacity, ...]"));
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    QList<double> numbers;
    // Splitting an empty text yields one empty part rather than none, so "[]" is answered here as
    // a valid empty list.
    if (inner.trimmed().isEmpty())
        return R::success(numbers);
    // One bad entry fails the whole list; repeated numbers are kept, in written order.
    for (const QString& part : inner.split(QLatin1Char(','))) {
        auto value = numtext::toDouble(part);
        if (!value)
            return R::failure(QStringLiteral("the entry '%1' is not a number").arg(part.trimmed()));
        numbers.append(*value);
    }
    return R::success(numbers);
}

QString tankNumbersText(const QList<double>& capacities)
{
    QStringList parts;
    parts.reserve(capacities.size());
    for (double c : capacities)
        parts.append(numtext::fromDouble(c));
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

} // namespace shipdata
