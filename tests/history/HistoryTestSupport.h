#pragma once

// Reading and preparing History.db files for the cargo history tests.

#include "FileBytes.h"
#include "core/history/HistoryStore.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <SQLiteCpp/SQLiteCpp.h>

namespace historytest {

inline const QString Null = QStringLiteral("<NULL>");

// The columns of the table History, in declared order, with their types.
inline QStringList declaredColumns(const QString& file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "PRAGMA table_info(History)");
    QStringList out;
    while (query.executeStep())
        out << QString::fromUtf8(query.getColumn(1).getText()) + QLatin1Char(' ') +
                   QString::fromUtf8(query.getColumn(2).getText());
    return out;
}

// NAME and the fifty voyage columns of every row, in ID order; NULL as <NULL>.
inline QList<QStringList> storedRows(const QString& file)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    QStringList columns{QStringLiteral("NAME")};
    for (const QString& c : history::voyageColumns())
        columns << QLatin1Char('"') + c + QLatin1Char('"');
    const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM History ORDER BY ID");
    SQLite::Statement query(db, sql.toStdString());
    QList<QStringList> rows;
    while (query.executeStep()) {
        QStringList row;
        for (int c = 0; c < query.getColumnCount(); ++c) {
            const SQLite::Column v = query.getColumn(c);
            row << (v.isNull() ? Null : QString::fromUtf8(v.getText()));
        }
        rows << row;
    }
    return rows;
}

// The value of one voyage column (by name) in every row, in ID order.
inline QStringList storedColumn(const QString& file, const QString& column)
{
    const int index = int(history::voyageColumns().indexOf(column)) + 1;
    QStringList out;
    for (const QStringList& row : storedRows(file))
        out << row.value(index);
    return out;
}

// Rows of a stored history: each `names` entry with the 49 voyages given by
// `cell(row, k)` for the column numbered k (50 .. 2).
template <class Cell> QList<history::HistoryRow> makeRows(const QStringList& names, Cell cell)
{
    QList<history::HistoryRow> rows;
    for (int r = 0; r < names.size(); ++r) {
        history::HistoryRow row{names.at(r), {}};
        for (int k = 50; k >= 2; --k)
            row.voyages << cell(r, k);
        rows << row;
    }
    return rows;
}

} // namespace historytest
