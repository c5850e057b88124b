#pragma once

// Helpers for the program's own SQLite databases (product database, cargo
// history, experience factor). Header only: included by code that links
// SQLiteCpp.

#include "common/Utf8.h"

#include <QString>
#include <SQLiteCpp/SQLiteCpp.h>

namespace owndb {

// How long a statement waits for another connection (another Brinewell, a
// backup program) to release its lock before it gives up with "database is
// locked". Without it a lock held for an instant fails at once, and a window
// built meanwhile shows an empty store.
inline constexpr int BusyTimeoutMs = 3000;

// A connection with the busy timeout; every own database is opened here.
inline SQLite::Database open(const QString& file, int flags)
{
    return SQLite::Database(file.toStdString(), flags, BusyTimeoutMs);
}

// A connection for reading an existing database. Read-write all the same
// (without creating the file): when a crash interrupted the last change,
// SQLite must roll it back before anything can be read, which a read-only
// connection refuses.
inline SQLite::Database openForReading(const QString& file)
{
    return open(file, SQLite::OPEN_READWRITE);
}

// A text value as stored, a leading U+FEFF included.
inline QString columnText(const SQLite::Column& column)
{
    // SQLite converts a text stored as UTF-16 to UTF-8 for getText(); the
    // byte count asked afterwards is that of the converted text.
    const char* text = column.getText();
    return textFromUtf8(text, column.getBytes());
}

} // namespace owndb
