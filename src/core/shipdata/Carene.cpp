/*
 * Loads the hydrostatic table into CareneRow values, all or nothing: the first cell that does not
 * read as a number ends the read with an error, and no partial list comes back. A table without
 * rows gives a successful empty list. The order of the rows and the range of the values are not
 * checked here.
 */
#include "core/shipdata/Carene.h"

#include "core/shipdata/Sqlite.h"

namespace shipdata {

Result<QList<CareneRow>> readCarene(const QString& path)
{
    using R = Result<QList<CareneRow>>;
    auto db = detail::openReadOnly(path);
    if (!db)
        return R::failure(db.error());
    try {
        SQLite::Statement query(**db, QString(QStringLiteral("SELECT sea, draft, etm, lcb, lcf FROM Carene") +
                                              storedOrder(**db, QStringLiteral("Carene")))
                                          .toStdString());
        // Keep this in the order of the SELECT list and of the members of CareneRow: c picks both
        // the cell and its name, and the row is filled by position.
        static const char* const columns[] = {"sea", "draft", "etm", "lcb", "lcf"};
        QList<CareneRow> rows;
        int index = 0;
        while (query.executeStep()) {
            ++index;
            double values[5] = {};
            for (int c = 0; c < 5; ++c) {
                const SqlValue value = detail::columnValue(query.getColumn(c));
                const auto number = valueNumber(value);
                if (!number) {
                    return R::failure(detail::readError(
                        path, QStringLiteral("row %1 of the table Carene: %2 is not a number: \"%3\"")
                                  .arg(index)
                                  .arg(QLatin1String(columns[c]), valueText(value))));
                }
                values[c] = *number;
            }
            rows.append({values[0], values[1], values[2], values[3], values[4]});
        }
        return R::success(rows);
    } catch (const std::exception& e) {
        return R::failure(detail::readError(path, QString::fromStdString(e.what())));
    }
}

} // namespace shipdata
