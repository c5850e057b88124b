/*
 * Reads the Bunkers table in one pass and sorts its rows by label into dates, times and figures.
 * The other labels are not kept, so afterwards a figure is known only by its position in items.
 */
#include "core/shipdata/Bunkers.h"

#include "core/shipdata/Sqlite.h"

namespace shipdata {

Result<BunkerFigures> readBunkers(const QString& path)
{
    using R = Result<BunkerFigures>;
    auto db = detail::openReadOnly(path);
    if (!db)
        return R::failure(db.error());
    try {
        SQLite::Statement query(**db, QString(QStringLiteral("SELECT ZZ, A FROM Bunkers") +
                                              storedOrder(**db, QStringLiteral("Bunkers")))
                                          .toStdString());
        BunkerFigures figures;
        while (query.executeStep()) {
            const SqlValue label = detail::columnValue(query.getColumn(0));
            // Only the label decides whether a row is skipped: a NULL value beside a label is
            // still appended, so it keeps its place among the figures.
            if (std::holds_alternative<std::monostate>(label))
                continue;
            const SqlValue value = detail::columnValue(query.getColumn(1));
            const QString text = valueText(label);
            // The match is exact and case-sensitive; a row labelled 'date' would land in items.
            if (text == QLatin1String("Date"))
                figures.dates.append(valueText(value));
            else if (text == QLatin1String("Time"))
                figures.times.append(valueText(value));
            else
                figures.items.append(value);
        }
        return R::success(figures);
    } catch (const std::exception& e) {
        return R::failure(detail::readError(path, QString::fromStdString(e.what())));
    }
}

} // namespace shipdata
