#pragma once

// Internal helpers of the ship-data readers (not part of their interface).

#include "common/Result.h"
#include "shipdata/SqlValue.h"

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
