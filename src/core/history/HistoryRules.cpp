/*
 * Moves cargo history between the window's cells and the forms used for storing and printing,
 * without touching the database. Every function builds its result from its arguments alone, and
 * reads cells with a fallback, so a short or missing row acts like one filled with "-".
 */
#include "core/history/HistoryRules.h"

namespace history {

namespace {
const QString Dash = QStringLiteral("-");
}

QStringList rowLabels(const QStringList& tanks)
{
    return QStringList{QStringLiteral("Voyage")} + tanks;
}

QStringList currentVoyage(const QStringList& labels, const VoyageTable& table, const QString& voyageName)
{
    QStringList column;
    for (qsizetype r = 0; r < labels.size(); ++r)
        column << Dash;
    for (qsizetype r = 0; r < labels.size(); ++r) {
        for (const ProductRow& product : table) {
            for (const QString& tank : product.tanks) {
                if (labels.at(r) == tank) {
                    column[r] = product.product;
                    // Row 0 gets the voyage name only once some tank matches, so a voyage without
                    // a matching tank stays "-" throughout.
                    column[0] = voyageName;
                }
            }
        }
    }
    return column;
}

QList<HistoryRow> rowsToAdd(const QStringList& labels, const QList<QStringList>& cells)
{
    QList<HistoryRow> rows;
    for (qsizetype r = 0; r < labels.size(); ++r) {
        HistoryRow row;
        row.name = labels.at(r);
        const QStringList window = cells.value(r);
        // Starting at 1 shifts each voyage one slot older: window column 1 becomes entry 0 (XXXXX)
        // and column 49 becomes entry 48 (II).
        for (int c = 1; c < WindowColumnCount; ++c)
            row.voyages << window.value(c, Dash);
        rows << row;
    }
    return rows;
}

bool repeatsNewest(const QList<QStringList>& cells)
{
    bool stored = false; // the newest slot holds a voyage at all
    for (const QStringList& row : cells) {
        const QString newest = row.value(StoredVoyageCount - 1, Dash);
        if (row.value(CurrentVoyageColumn, Dash) != newest)
            return false;
        stored = stored || newest != Dash;
    }
    return stored;
}

QList<QStringList> lastCargoLines(const QStringList& tanks, const QList<QStringList>& cells,
                                  const QList<bool>& checked)
{
    QList<QStringList> lines;
    for (qsizetype t = 0; t < tanks.size(); ++t) {
        QStringList line{tanks.at(t)};
        const QStringList row = cells.value(t);
        // The limit of 4 counts the tank name plus three cargoes. With A in 48, "-" in 47 and B in
        // 46, all checked, the line is the tank, A, B; it is not padded.
        for (int c = StoredVoyageCount - 1; c >= 0 && line.size() < 4; --c) {
            if (!checked.value(c))
                continue;
            const QString cargo = row.value(c, Dash);
            if (cargo != Dash)
                line << cargo;
        }
        lines << line;
    }
    return lines;
}

} // namespace history
