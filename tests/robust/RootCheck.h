#pragma once

#include <QString>
#include <QStringList>

// Whether every file under a data root still opens: each voyage file reads
// back, each database opens (read-only, so nothing is repaired on the way)
// and passes PRAGMA integrity_check, each workbook is a sound package whose
// sheets read, each product table is text. Any other file (a journal SQLite
// left beside a database, a temporary file of the atomic writer) is named too.
namespace rootcheck {

struct Options
{
    // Temporary files of the atomic writer ("<file>.XXXXXX") are allowed: a
    // process killed before the rename leaves one.
    bool allowTemporaries = false;
    // Journals beside databases are allowed: SQLite leaves one behind a
    // transaction that never ended, and the next change deletes it.
    bool allowJournals = false;
};

// One line per problem: the path below the root and what is wrong.
QStringList problems(const QString& root, const Options& options = {});

// Every file below the root, relative to it, sorted.
QStringList files(const QString& root);

} // namespace rootcheck
