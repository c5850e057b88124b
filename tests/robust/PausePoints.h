#pragma once

#include <QString>

// Pause points for the killed-in-the-middle test, in one place. A driver
// process installs one before it builds the application; when the program's
// own code reaches it while writing the chosen file, the process writes
//
//     PAUSED <point> <path>
//
// to its standard output and waits until it is killed. The program itself
// carries none of this: the points hang on the atomic writer's test hook and
// on SQLite's own extension points (an auto-extension that sets a commit hook
// on every connection, and a VFS that passes everything on to the system's).
namespace pausepoints {

enum class Point
{
    // The atomic writer: the temporary file beside the target holds every
    // byte and is about to replace the target.
    Rename,
    // SQLite: inside a write transaction, just before COMMIT writes anything
    // into the database file.
    Commit,
    // SQLite: inside COMMIT, right after the first page went into the
    // database file. The file is torn; only the journal beside it, which
    // holds the old pages, makes it whole again.
    Pages
};

// "rename", "commit", "pages"; false for any other word.
bool parse(const QString& word, Point* point);

// Pauses at `point` the `occurrence`-th time (from 1) it is reached for a
// file whose path ends with `pathSuffix`. Call once, before any database is
// opened.
void install(Point point, const QString& pathSuffix, int occurrence = 1);

} // namespace pausepoints
