#pragma once

// The table BINAIR of a ship's Combinations.db: every combination of cargo
// tanks the semi-automatic search may propose, with its total capacity.
// Used by the brinewell-combinations command and by the sample-ship builder.
//
// A combination is a bit mask over the cargo tanks (bit k: the k-th cargo
// tank of tankdata, which is the k-th capacity cell of DATA), so a ship may
// have at most 64 cargo tanks here. BINAIR holds one row per combination:
//   volumes  the sum of the capacities, added in tank order and rounded to six
//            decimals (which rids it of the noise of adding decimal figures)
//   tanknr   the capacities in tank order: "[1500.0, 1612.3]"
//   CT<capacity> per tank, in tank order: 1 when the tank belongs to it, else 0
// stored in ascending order of volumes; combinations with the same total stand
// in ascending order of their masks (the forward tanks first).

#include "common/Result.h"
#include "core/shipcheck/ShipCheck.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

namespace shiptools {

// The most rows brinewell-combinations writes: every combination of a
// 20-tank ship. Memory while building is about 16 bytes per row.
inline constexpr qint64 kMaxCombinationRows = (qint64(1) << 20) - 1;
inline constexpr int kMaxCargoTanks = 64;

// Combinations of 1 to `maxTanks` of `tanks` tanks (saturating at the largest
// qint64).
qint64 combinationCount(int tanks, int maxTanks);

// The largest maxTanks whose combinations stay within `limit` rows; 0 when
// even the single tanks exceed it.
int largestMaxTanks(int tanks, qint64 limit = kMaxCombinationRows);

// The masks of every combination of 1 to `maxTanks` of `tanks` tanks, in
// ascending order. `tanks` at most 64.
std::vector<quint64> combinationMasks(int tanks, int maxTanks);

// Replaces the table BINAIR of the open database by the given combinations of
// the tanks of `capacities`: one transaction, one prepared statement, rows
// streamed in ascending volumes. Throws SQLite::Exception or std::invalid_argument.
void writeBinairTable(SQLite::Database& db, const QList<double>& capacities, std::vector<quint64> masks);

// The same into the database file at `dbPath` (created when missing).
Status writeBinair(const QString& dbPath, const QList<double>& capacities, std::vector<quint64> masks);

// Rebuilding a ship folder's BINAIR.
struct RebuildReport
{
    int tanks = 0;    // cargo tanks of the ship
    int maxTanks = 0; // the most tanks in one combination
    qint64 rows = 0;  // combinations written
    qint64 milliseconds = 0;
    QString backup; // the previous Combinations.db, kept beside it
};

struct RebuildResult
{
    enum class Outcome
    {
        Written,
        Refused,    // the ship data fail the check, or the combinations are too many
        Unreadable, // the folder or a file the build needs cannot be read
        Failed,     // the new file cannot be written or put in place
    };
    Outcome outcome = Outcome::Failed;
    QString message;                       // why it was refused or failed
    QList<shipdata::ShipProblem> problems; // the problems that stopped it
    RebuildReport report;                  // when written
};

// The problems that forbid rebuilding BINAIR: those of Tankdata.db and of
// Combinations.db but for BINAIR itself, which the rebuild replaces, and
// warnings. Particulars.rnd, Carene.db and Bunkers.db do not go into the
// combinations.
QList<shipdata::ShipProblem> blockingProblems(const QList<shipdata::ShipProblem>& problems);

// Builds BINAIR of the ship folder from Tankdata.db and DATA: every
// combination of up to `maxTanks` cargo tanks (all of them when not given).
// Refuses a folder that fails the check (see blockingProblems) and more
// than kMaxCombinationRows rows. The new Combinations.db (every other table
// copied unchanged) is written to a temporary file in the folder, checked, and
// renamed over the old one, which is kept as Combinations.db.bak (replacing an
// older backup). No other file of the folder is touched.
RebuildResult rebuildCombinations(const QString& folder, std::optional<int> maxTanks = std::nullopt);

} // namespace shiptools
