#pragma once

// Internal helpers of the ship-data readers (not part of their interface).

#include "common/Result.h"
#include "core/shipdata/SqlValue.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <memory>

namespace shipdata::detail {

// Opens an existing database read-only; a missing file is an error and is
// never created.
Result<std::shared_ptr<SQLite::Database>> openReadOnly(const QString& path);

SqlValue columnValue(const SQLite::Column& column);

// "Cannot read <file>: <reason>".
QString readError(const QString& path, const QString& reason);

} // namespace shipdata::detail

namespace shipdata {

// Whether `table` keeps row ids. A table declared WITHOUT ROWID has none; its
// stored order is the order of its primary key, in which a plain SELECT
// returns its rows. Throws SQLite::Exception when the database cannot be read.
bool hasRowid(SQLite::Database& db, const QString& table);

// " ORDER BY rowid" for a table with row ids, nothing for one without: either
// way the rows come in their stored order.
QString storedOrder(SQLite::Database& db, const QString& table);

} // namespace shipdata
