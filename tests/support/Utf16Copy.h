#pragma once

// Rewrites a SQLite database with its texts stored as UTF-16, the encoding a
// database created through sqlite3_open16 gets: the same tables (their
// CREATE statements as written), rows in stored order with the same kinds of
// value, indexes, views and triggers. For tests of readers that must not care
// how a preparer's tool stored the texts.

#include <QFile>
#include <QString>
#include <SQLiteCpp/SQLiteCpp.h>
#include <string>
#include <vector>

enum class Utf16
{
    LittleEndian,
    BigEndian
};

// Replaces `path` by its UTF-16 copy; throws SQLite::Exception on failure.
inline void rewriteAsUtf16(const QString& path, Utf16 order)
{
    const QString copyPath = path + QStringLiteral(".utf16");
    QFile::remove(copyPath);
    {
        SQLite::Database source(path.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Database copy(copyPath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Only an empty database takes a new encoding; an attached one must
        // share the main one's, so the rows are copied value by value.
        copy.exec(order == Utf16::BigEndian ? "PRAGMA encoding = 'UTF-16be'"
                                            : "PRAGMA encoding = 'UTF-16le'");

        struct Entry
        {
            std::string type, name, sql;
        };
        std::vector<Entry> entries;
        SQLite::Statement schema(source, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                         "AND name NOT LIKE 'sqlite_%' "
                                         "ORDER BY type <> 'table', rowid");
        while (schema.executeStep())
            entries.push_back({schema.getColumn(0).getString(), schema.getColumn(1).getString(),
                               schema.getColumn(2).getString()});

        SQLite::Transaction transaction(copy);
        for (const Entry& entry : entries) {
            copy.exec(entry.sql);
            if (entry.type != "table")
                continue;
            std::string quoted = "\"";
            for (char c : entry.name)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            quoted += '"';
            const bool withoutRowid = QString::fromStdString(entry.sql).contains(
                QStringLiteral("WITHOUT ROWID"), Qt::CaseInsensitive);
            SQLite::Statement rows(source,
                                   "SELECT * FROM " + quoted + (withoutRowid ? "" : " ORDER BY rowid"));
            const int columns = rows.getColumnCount();
            std::string insert = "INSERT INTO " + quoted + " VALUES (";
            for (int i = 0; i < columns; ++i)
                insert += i ? ",?" : "?";
            insert += ")";
            SQLite::Statement put(copy, insert);
            while (rows.executeStep()) {
                put.reset();
                put.clearBindings();
                for (int i = 0; i < columns; ++i) {
                    const SQLite::Column value = rows.getColumn(i);
                    if (value.isInteger())
                        put.bind(i + 1, value.getInt64());
                    else if (value.isFloat())
                        put.bind(i + 1, value.getDouble());
                    else if (value.isText())
                        put.bind(i + 1, value.getString());
                    else if (value.isBlob())
                        put.bind(i + 1, value.getBlob(), value.getBytes());
                    else
                        put.bind(i + 1);
                }
                put.exec();
            }
        }
        transaction.commit();
    }
    QFile::remove(path);
    QFile::rename(copyPath, path);
}

// The encoding SQLite reports for the database: "UTF-8", "UTF-16le", "UTF-16be".
inline QString databaseEncoding(const QString& path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return QString::fromStdString(db.execAndGet("PRAGMA encoding").getString());
}
