/*
 * Keeps the cargo history as a fixed grid of voyage columns in SQLite, where a voyage's age is
 * given by its column and not by a date or key. The list of column names, oldest first, is the
 * base for the create, select, insert and update statements, so its order decides which slot each
 * value reaches. Changes run in one transaction that rolls back when an exception leaves it
 * uncommitted.
 */
#include "core/history/HistoryStore.h"

#include "common/OwnDatabase.h"

#include <QDir>
#include <SQLiteCpp/SQLiteCpp.h>

namespace history {

namespace {

const QString Dash = QStringLiteral("-");

QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// "XXXXX" VARCHAR, ... or "XXXXX", ... for the first `count` voyage columns.
QString columnList(int count, const QString& suffix = QString())
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << quoted(voyageColumns().at(i)) + suffix;
    return parts.join(QStringLiteral(", "));
}

QString createStatement()
{
    // AUTOINCREMENT gives later rows higher IDs, even after all rows were deleted, so reading in
    // ID order returns them in the order they were inserted.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS History (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "NAME VARCHAR, ") +
           columnList(VoyageColumnCount, QStringLiteral(" VARCHAR")) + QLatin1Char(')');
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString text(const SQLite::Column& column)
{
    if (column.isNull())
        return Dash;
    return owndb::columnText(column);
}

QString failureText(const QString& file, const char* doing, const std::exception& e)
{
    return QStringLiteral("The cargo history \"%1\" cannot be %2: %3.")
        .arg(QDir::toNativeSeparators(file), QLatin1String(doing), QString::fromUtf8(e.what()));
}

} // namespace

QString voyageColumn(int k)
{
    static const char* const Units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    // The tens become repeated X and the remainder picks the unit: 37 gives XXX and VII, while 50
    // gives XXXXX and the empty unit.
    return QString(k / 10, QLatin1Char('X')) + QLatin1String(Units[k % 10]);
}

const QStringList& voyageColumns()
{
    // Built once, on first use. Index i holds column number 50 - i, so 0 is XXXXX, 48 is II and 49
    // is I.
    static const QStringList columns = [] {
        QStringList out;
        for (int k = VoyageColumnCount; k >= 1; --k)
            out << voyageColumn(k);
        return out;
    }();
    return columns;
}

bool tableExists(SQLite::Database& db, const char* table)
{
    SQLite::Statement query(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                                "COLLATE NOCASE");
    query.bind(1, table);
    return query.executeStep() && query.getColumn(0).getInt() > 0;
}

HistoryStore::HistoryStore(QString file) : m_file(std::move(file)) {}

Result<QList<QStringList>> HistoryStore::load() const
{
    using R = Result<QList<QStringList>>;
    try {
        // Opened for writing although this is a read, because a missing table is created here. A
        // new table then gives an empty list, not a failure.
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        if (!tableExists(db, "History"))
            db.exec(utf8(createStatement()));
        SQLite::Statement query(db, utf8(QStringLiteral("SELECT ") + columnList(StoredVoyageCount) +
                                         QStringLiteral(" FROM History ORDER BY ID")));
        QList<QStringList> rows;
        while (query.executeStep()) {
            QStringList row;
            row.reserve(StoredVoyageCount);
            for (int c = 0; c < StoredVoyageCount; ++c)
                row << text(query.getColumn(c));
            rows << row;
        }
        return R::success(rows);
    } catch (const std::exception& e) {
        return R::failure(failureText(m_file, "read", e));
    }
}

Status HistoryStore::replace(const QList<HistoryRow>& rows) const
{
    try {
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Transaction transaction(db);
        db.exec(utf8(createStatement()));
        // This also discards the voyage kept in column I, since the insert below does not name
        // that column. If an insert fails, the rollback brings the old rows back.
        db.exec("DELETE FROM History");
        QStringList marks;
        // The bound is inclusive because NAME needs a mark besides the 49 voyages, which makes 50.
        for (int i = 0; i <= StoredVoyageCount; ++i)
            marks << QStringLiteral("?");
        SQLite::Statement insert(db, utf8(QStringLiteral("INSERT INTO History (NAME, ") +
                                          columnList(StoredVoyageCount) + QStringLiteral(") VALUES (") +
                                          marks.join(QStringLiteral(", ")) + QLatin1Char(')')));
        for (const HistoryRow& row : rows) {
            insert.reset();
            insert.clearBindings();
            insert.bind(1, utf8(row.name));
            // Parameter 1 is NAME, so entry 0 goes to parameter 2 (XXXXX) and entry 48 to
            // parameter 50 (II). Entries missing from a short row are stored as "-".
            for (int c = 0; c < StoredVoyageCount; ++c)
                insert.bind(c + 2, utf8(row.voyages.value(c, Dash)));
            insert.exec();
        }
        transaction.commit();
        return Status::success();
    } catch (const std::exception& e) {
        return Status::failure(failureText(m_file, "written", e));
    }
}

Status HistoryStore::deleteNewest() const
{
    // All right-hand sides of one UPDATE read the row as it was before it, so
    // this is the same as setting I from II, then II from III, and so on.
    QStringList sets;
    const QStringList& columns = voyageColumns();
    for (int i = VoyageColumnCount - 1; i >= 1; --i)
        sets << quoted(columns.at(i)) + QStringLiteral(" = ") + quoted(columns.at(i - 1));
    sets << quoted(columns.at(0)) + QStringLiteral(" = ?");
    try {
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Transaction transaction(db);
        // The table must exist before the UPDATE is prepared, or preparing it would fail. On a
        // new, empty table the update changes no rows and still succeeds.
        db.exec(utf8(createStatement()));
        // There is no WHERE, so the row of voyage names shifts together with the tank rows and
        // each name stays above its own cargoes.
        SQLite::Statement update(
            db, utf8(QStringLiteral("UPDATE History SET ") + sets.join(QStringLiteral(", "))));
        update.bind(1, utf8(Dash));
        update.exec();
        transaction.commit();
        return Status::success();
    } catch (const std::exception& e) {
        return Status::failure(failureText(m_file, "written", e));
    }
}

} // namespace history
