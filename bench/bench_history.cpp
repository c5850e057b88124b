// The cargo history and the experience factor at the sizes a ship reaches
// after years of use: "Add Voyage" and loading for a ship of 40 cargo tanks
// with all 49 stored voyages, and the experience factor printout over 2,000
// records (VEF and workbook). Files live in a temporary folder.

#include "common/DataRoot.h"
#include "core/experience/ExperienceStore.h"
#include "core/experience/ExperienceWorkbook.h"
#include "core/history/HistoryRules.h"
#include "core/history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Sets how many tank names are made and also wraps the tank index of the experience records, so
// the two stay in step.
constexpr int Tanks = 40;

// Index t gives number t / 2 + 1, with P for even t and S for odd: 0 is 1P, 1 is 1S and 39 is 20S,
// so no name occurs twice.
QStringList tankNames()
{
    QStringList out;
    for (int t = 0; t < Tanks; ++t)
        out << QStringLiteral("%1%2").arg(t / 2 + 1).arg(t % 2 ? QLatin1Char('S') : QLatin1Char('P'));
    return out;
}

// The window's cells of a full history: 1 + 40 rows of 50 columns.
QList<QStringList> fullWindow(const QStringList& labels)
{
    // One row per label, in label order, because the callers hand the same labels to rowsToAdd
    // beside these cells.
    QList<QStringList> cells;
    for (int r = 0; r < labels.size(); ++r) {
        QStringList row;
        for (int c = 0; c < 50; ++c)
            row << QStringLiteral("Product %1-%2").arg(r).arg(c);
        cells << row;
    }
    return cells;
}

// Turns a failed Status into an exception, so a write that failed is not timed as if it had
// worked.
void check(const Status& s)
{
    if (!s)
        throw std::runtime_error(s.error().toStdString());
}

void BM_AddVoyage(benchmark::State& state)
{
    QTemporaryDir dir;
    const history::HistoryStore store(dir.filePath(QStringLiteral("History.db")));
    const QStringList labels = history::rowLabels(tankNames());
    const QList<history::HistoryRow> rows = history::rowsToAdd(labels, fullWindow(labels));
    // This first write is outside the timed loop, so each timed one replaces a history that
    // already holds the same rows.
    check(store.replace(rows));
    for (auto _ : state)
        check(store.replace(rows));
}
BENCHMARK(BM_AddVoyage)->Unit(benchmark::kMillisecond);

void BM_LoadHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const history::HistoryStore store(dir.filePath(QStringLiteral("History.db")));
    const QStringList labels = history::rowLabels(tankNames());
    check(store.replace(history::rowsToAdd(labels, fullWindow(labels))));
    for (auto _ : state) {
        // The loaded value is not used further; DoNotOptimize keeps the compiler from discarding
        // it.
        auto loaded = store.load();
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

void BM_PrintExperienceFactor(benchmark::State& state)
{
    QTemporaryDir dir;
    const DataRoot paths(dir.path());
    const QString ship = QStringLiteral("Bench");
    QDir().mkpath(paths.shipFolder(ship));
    QFile particulars(paths.shipFile(ship, QStringLiteral("Particulars.rnd")));
    particulars.open(QIODevice::WriteOnly);
    particulars.write("Name\r\nBench Spirit,NL\r\n");
    // The object lives until the benchmark ends, so closing it here gets the buffered text onto
    // disk before the printout runs.
    particulars.close();
    const experience::ExperienceStore store(paths.shipFile(ship, QStringLiteral("Experience.db")));
    const QStringList tanks = tankNames();
    check(store.create(experience::columnNames(tanks)));
    QList<experience::Figures> window;
    for (int k = 0; k < state.range(0); ++k) {
        const QString bl = QString::number(3000 + k);
        // The second figure exceeds the first by k % 13, which is 0 to 12: k = 25 gives 3025 and
        // 3037.
        const QString s = QString::number(3000 + k + k % 13);
        // The tank index wraps at 40, so record 41 names tank 1S again.
        check(store.insert({QStringLiteral("V%1").arg(k),
                            QStringLiteral("FN"),
                            QStringLiteral("Product"),
                            {tanks.at(k % Tanks)},
                            bl,
                            s,
                            QStringLiteral("1.001")},
                           tanks));
        // Keeps the same pair of figures as the stored record, in the same order.
        window.append({bl, s});
    }
    for (auto _ : state) {
        auto printed = experience::printExperienceFactor(paths, ship, window);
        if (!printed)
            throw std::runtime_error(printed.error().toStdString());
    }
}
// The argument is what state.range(0) returns: the number of records written before timing starts.
BENCHMARK(BM_PrintExperienceFactor)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
