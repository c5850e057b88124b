#include "core/experience/ExperienceStore.h"
#include "core/experience/ExperienceColumns.h"

#include "common/NumberText.h"
#include "common/OwnDatabase.h"

#include <QDir>
#include <SQLiteCpp/SQLiteCpp.h>

namespace experience {

namespace {

QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// The value as text, the way it is shown and compared.
QString text(const SQLite::Column& column)
{
    if (column.isNull())
        return QString();
    if (column.isInteger())
        return numtext::fromInt(column.getInt64());
    if (column.isFloat())
        return numtext::fromDouble(column.getDouble());
    return owndb::columnText(column);
}

bool tableExists(SQLite::Database& db)
{
    SQLite::Statement query(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name = 'EXPERIENCE' COLLATE NOCASE");
    return query.executeStep() && query.getColumn(0).getInt() > 0;
}

void createTable(SQLite::Database& db, const QStringList& columns)
{
    QStringList defs;
    for (const QString& column : columns)
        defs << quoted(column) + QStringLiteral(" VARCHAR DEFAULT 0");
    db.exec(utf8(QStringLiteral("CREATE TABLE IF NOT EXISTS EXPERIENCE (") + defs.join(QStringLiteral(", ")) +
                 QLatin1Char(')')));
}

QStringList tableColumns(SQLite::Database& db)
{
    QStringList names;
    SQLite::Statement query(db, "PRAGMA table_info(EXPERIENCE)");
    while (query.executeStep())
        names << QString::fromUtf8(query.getColumn(1).getText());
    return names;
}

QString failure(const QString& file, const char* doing, const std::exception& e)
{
    return QStringLiteral("The experience factor file \"%1\" cannot be %2: %3.")
        .arg(QDir::toNativeSeparators(file), QLatin1String(doing), QString::fromUtf8(e.what()));
}

} // namespace

QStringList columnNames(const QStringList& tanks)
{
    return fixedColumnsBefore() + tanks + fixedColumnsAfter();
}

ExperienceStore::ExperienceStore(QString file) : m_file(std::move(file)) {}

Status ExperienceStore::create(const QStringList& columns) const
{
    try {
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        if (!tableExists(db)) {
            SQLite::Transaction transaction(db);
            createTable(db, columns);
            transaction.commit();
        }
        return Status::success();
    } catch (const std::exception& e) {
        return Status::failure(failure(m_file, "written", e));
    }
}

Result<QList<StoredRecord>> ExperienceStore::load() const
{
    using R = Result<QList<StoredRecord>>;
    try {
        SQLite::Database db = owndb::openForReading(m_file);
        SQLite::Statement query(db, "SELECT rowid, * FROM EXPERIENCE ORDER BY rowid DESC");
        QList<StoredRecord> records;
        const int columns = query.getColumnCount();
        while (query.executeStep()) {
            StoredRecord record;
            record.rowid = query.getColumn(0).getInt64();
            for (int c = 1; c < columns; ++c)
                record.values << text(query.getColumn(c));
            records << record;
        }
        return R::success(records);
    } catch (const std::exception& e) {
        return R::failure(failure(m_file, "read", e));
    }
}

Status ExperienceStore::insert(const NewRecord& record, const QStringList& tanksIfNew) const
{
    try {
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Transaction transaction(db);
        if (!tableExists(db))
            createTable(db, columnNames(tanksIfNew));
        const QStringList stored = tableColumns(db);

        QStringList columns{QStringLiteral("Voyage"), QStringLiteral("FN"), QStringLiteral("Product_Name")};
        QStringList values{record.voyage, record.fn, record.product};
        for (const QString& tank : record.tanks) {
            const auto found = std::find_if(stored.cbegin(), stored.cend(), [&](const QString& column) {
                return column.compare(tank, Qt::CaseInsensitive) == 0;
            });
            if (found == stored.cend())
                return Status::failure(QStringLiteral("the table in \"%1\" has no column for the tank %2")
                                           .arg(QDir::toNativeSeparators(m_file), tank));
            if (columns.contains(*found, Qt::CaseInsensitive))
                continue; // a tank named twice is marked once
            columns << *found;
            values << QStringLiteral("1");
        }
        columns << QStringLiteral("BL_Wght_Air") << QStringLiteral("Ship_Wght_Air")
                << QStringLiteral("___VLR___");
        values << record.bl << record.ship << record.vlr;

        QStringList names;
        QStringList marks;
        for (const QString& column : std::as_const(columns)) {
            names << quoted(column);
            marks << QStringLiteral("?");
        }
        SQLite::Statement insert(db, utf8(QStringLiteral("INSERT INTO EXPERIENCE (") +
                                          names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                          marks.join(QStringLiteral(", ")) + QLatin1Char(')')));
        for (qsizetype i = 0; i < values.size(); ++i)
            insert.bind(int(i) + 1, utf8(values.at(i)));
        insert.exec();
        transaction.commit();
        return Status::success();
    } catch (const std::exception& e) {
        return Status::failure(failure(m_file, "written", e));
    }
}

Status ExperienceStore::correct(const QList<Correction>& corrections) const
{
    try {
        SQLite::Database db = owndb::open(m_file, SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        SQLite::Statement update(db, "UPDATE EXPERIENCE SET BL_Wght_Air = ?, Ship_Wght_Air = ?, "
                                     "___VLR___ = ? WHERE rowid = ?");
        for (const Correction& c : corrections) {
            update.reset();
            update.bind(1, utf8(c.bl));
            update.bind(2, utf8(c.ship));
            update.bind(3, utf8(c.vlr));
            update.bind(4, static_cast<int64_t>(c.rowid));
            update.exec();
        }
        transaction.commit();
        return Status::success();
    } catch (const std::exception& e) {
        return Status::failure(failure(m_file, "written", e));
    }
}

Result<QList<PrintRecord>> ExperienceStore::printRecords() const
{
    using R = Result<QList<PrintRecord>>;
    try {
        SQLite::Database db = owndb::openForReading(m_file);
        SQLite::Statement query(db, "SELECT Voyage, FN, Product_Name, BL_Wght_Air, Ship_Wght_Air, ___VLR___ "
                                    "FROM EXPERIENCE ORDER BY rowid DESC");
        QList<PrintRecord> records;
        while (query.executeStep()) {
            records << PrintRecord{text(query.getColumn(0)), text(query.getColumn(1)),
                                   text(query.getColumn(2)), text(query.getColumn(3)),
                                   text(query.getColumn(4)), text(query.getColumn(5))};
        }
        return R::success(records);
    } catch (const std::exception& e) {
        return R::failure(failure(m_file, "read", e));
    }
}

} // namespace experience
