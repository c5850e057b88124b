/*
 * Gives the ship-data readers their access to SQLite: opening a file, converting a column and
 * asking for rows in stored order. Opening reports trouble as a failed Result, whereas the
 * functions that run queries let SQLite's exceptions through, so their callers need a try block.
 */
#include "core/shipdata/Sqlite.h"

#include "common/FileCheck.h"
#include "common/OwnDatabase.h"
#include "common/Utf8.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace shipdata::detail {

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

Result<std::shared_ptr<SQLite::Database>> openReadOnly(const QString& path)
{
    using R = Result<std::shared_ptr<SQLite::Database>>;
    if (const filecheck::Problem problem = filecheck::readableFile(path); !problem.ok())
        return R::failure(readError(path, problem.reason));
    try {
        // The constructor throws when SQLite cannot open the file; the catch turns that into the
        // usual error text. The timeout limits the wait for a lock held by another connection.
        return R::success(std::make_shared<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY,
                                                             owndb::BusyTimeoutMs));
    } catch (const std::exception& e) {
        return R::failure(readError(path, QString::fromStdString(e.what())));
    }
}

SqlValue columnValue(const SQLite::Column& column)
{
    if (column.isInteger())
        return static_cast<qint64>(column.getInt64());
    if (column.isFloat())
        return column.getDouble();
    if (column.isText()) {
        // As text: SQLite hands it over as UTF-8 whatever the database's
        // encoding (UTF-16 included); the byte count follows the conversion.
        const char* text = column.getText();
        // The text is fetched in a statement of its own, because C++ does not fix the order in
        // which arguments are evaluated.
        return textFromUtf8(text, column.getBytes());
    }
    if (column.isBlob()) {
        const void* bytes = column.getBlob();
        return textFromUtf8(static_cast<const char*>(bytes), column.getBytes());
    }
    return std::monostate();
}

} // namespace shipdata::detail

namespace shipdata {

bool hasRowid(SQLite::Database& db, const QString& table)
{
    // SQLite ignores case in table names, hence NOCASE. The stored CREATE statement is the source
    // of the answer.
    SQLite::Statement query(
        db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    query.bind(1, table.toStdString());
    if (!query.executeStep())
        return true; // no such table: its query fails and says so
    // The closing bracket ties the match to the end of the column list, as in "CREATE TABLE t(a
    // PRIMARY KEY) WITHOUT ROWID".
    static const QRegularExpression withoutRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return !QString::fromStdString(query.getColumn(0).getString()).contains(withoutRowid);
}

QString storedOrder(SQLite::Database& db, const QString& table)
{
    // Sorting by rowid would make the query fail on a table without one. The leading space lets
    // callers append the clause directly.
    return hasRowid(db, table) ? QStringLiteral(" ORDER BY rowid") : QString();
}

} // namespace shipdata
