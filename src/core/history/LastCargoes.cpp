/*
 * Builds the text of the last cargoes tooltips from a history database. Each row's cargoes are
 * collected under its NAME, oldest first as the table's columns run, and then cut down to the
 * newest three real ones. A missing file or table, or an SQLite error, gives an empty map instead
 * of an error.
 */
#include "core/history/LastCargoes.h"

#include "common/OwnDatabase.h"

#include "core/history/HistoryStore.h"

#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>

namespace history {

QMap<QString, QStringList> readCargoColumns(const QString& historyDb)
{
    QMap<QString, QStringList> out;
    if (!QFileInfo(historyDb).isFile())
        return out;
    try {
        SQLite::Database db = owndb::openForReading(historyDb);
        if (!tableExists(db, "HISTORY"))
            return out;
        SQLite::Statement query(db, "SELECT * FROM \"HISTORY\" ORDER BY rowid");
        const int columns = query.getColumnCount();
        int nameColumn = -1;
        QList<int> cargoColumns;
        for (int i = 0; i < columns; ++i) {
            // Upper case makes the comparison below independent of how the table spells its
            // columns. Everything except NAME and ID counts as a cargo column, in table order.
            const QString column = QString::fromUtf8(query.getColumnName(i)).toUpper();
            if (column == QLatin1String("NAME"))
                nameColumn = i;
            else if (column != QLatin1String("ID"))
                cargoColumns.append(i);
        }
        if (nameColumn < 0)
            return out;
        if (!cargoColumns.isEmpty())
            cargoColumns.removeLast(); // the newest column is not shown
        while (query.executeStep()) {
            const SQLite::Column nameValue = query.getColumn(nameColumn);
            const QString name = owndb::columnText(nameValue);
            if (out.contains(name))
                continue; // the first row of a tank counts
            QStringList cargoes;
            for (int c : std::as_const(cargoColumns)) {
                const SQLite::Column value = query.getColumn(c);
                cargoes.append(value.isNull() ? QStringLiteral("-") : owndb::columnText(value));
            }
            out.insert(name, cargoes);
        }
    } catch (const SQLite::Exception&) {
        // An unreadable or incomplete history only costs the tooltips.
        out.clear();
    }
    return out;
}

QString lastCargoesTip(const QStringList& cargoesOldestFirst)
{
    QStringList real;
    for (const QString& c : cargoesOldestFirst) {
        if (c != QLatin1String("-"))
            real.append(c);
    }
    QStringList newest;
    // Walks back from the newest entry. From A, "-", B, C, D the tip lists D, C, B; with no real
    // cargo only the heading remains.
    for (int i = real.size() - 1; i >= 0 && newest.size() < 3; --i) {
        QString name = real.at(i);
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('\''));
        newest.append(name);
    }
    return QStringLiteral("Last 3 Cargoes: \n") + newest.join(QStringLiteral(", "));
}

QMap<QString, QString> lastCargoesTips(const QString& historyDb)
{
    QMap<QString, QString> tips;
    const QMap<QString, QStringList> columns = readCargoColumns(historyDb);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        tips.insert(it.key(), lastCargoesTip(it.value()));
    return tips;
}

} // namespace history
