#pragma once

#include "common/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

// The cargo history of a ship: the table History in the ship's History.db.
//
// Besides ID and NAME the table has fifty voyage columns, named by their
// number k from 50 down to 1 in Roman numerals whose tens are repeated X
// (XXXXX, XXXXIX, ... XI, X, IX, ... II, I). XXXXX holds the oldest stored
// voyage and II the newest; I keeps the voyage taken out by the last
// "Delete Voyage" and is never shown. The first row holds the voyage names
// (NAME "Voyage"), then one row per cargo tank in grid order holds the
// product each tank carried, or "-".
namespace history {

inline constexpr int VoyageColumnCount = 50; // XXXXX .. I
inline constexpr int StoredVoyageCount = 49; // XXXXX .. II: shown, written and printed

// The name of voyage column k, 1 <= k <= 50 (1 -> "I", 40 -> "XXXX", 49 -> "XXXXIX").
QString voyageColumn(int k);
// XXXXX .. I, in table order.
const QStringList& voyageColumns();

// One row as "Add Voyage" writes it: NAME and the 49 columns XXXXX .. II,
// oldest first. Column I is left NULL.
struct HistoryRow
{
    QString name;
    QStringList voyages;
};

// Each operation opens the file, does its work and closes it again. Errors
// name the file and the reason; a failed change leaves the file as it was.
class HistoryStore
{
public:
    explicit HistoryStore(QString file);

    const QString& file() const { return m_file; }

    // Creates the file and the table when missing (an existing table is left
    // alone), then reads XXXXX .. II of every row in ID order. NULL reads
    // as "-".
    Result<QList<QStringList>> load() const;

    // Replaces every row by `rows`, in one transaction.
    [[nodiscard]] Status replace(const QList<HistoryRow>& rows) const;

    // Takes the newest voyage out: in every row each column from I to XXXXIX
    // takes the value of the next older one and XXXXX becomes "-". One
    // transaction.
    [[nodiscard]] Status deleteNewest() const;

private:
    QString m_file;
};

// Whether `db` has a table of that name, compared without regard to case,
// as SQLite compares table names in statements. (SQLite::Database::tableExists
// compares exactly, so a table created as History is not found as HISTORY.)
bool tableExists(SQLite::Database& db, const char* table);

} // namespace history
