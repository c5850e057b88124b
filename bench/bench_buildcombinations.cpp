// Building BINAIR for a ship of 20 cargo tanks: all 1,048,575 combinations.
//   build/20   the table alone, streamed into a fresh database
//   rebuild/20 what brinewell-combinations does: check the folder, copy
//              Combinations.db, build the table, check it, keep the backup
//              and swap the new file in
//   check/20   brinewell-shipcheck on the rebuilt folder (every BINAIR row)
// The ship folder lives in a temporary folder for the run.

#include "CombinationBuilder.h"
#include "SampleShips.h"
#include "core/shipcheck/ShipCheck.h"

#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kTanks = 20;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The benchmark ship's folder, written once.
QString shipFolder()
{
    static const QString folder = [] {
        const QString path = workDir().filePath(QStringLiteral("ship"));
        sampleships::Ship ship = sampleships::benchmarkShip(kTanks);
        ship.combinations = QList<QList<double>>{{ship.cargoCapacities.first()}};
        if (!sampleships::writeShipFiles(path, ship))
            throw std::runtime_error("cannot write the benchmark ship");
        return path;
    }();
    return folder;
}

QList<double> capacities()
{
    return sampleships::benchmarkShip(kTanks).cargoCapacities;
}

void build(benchmark::State& state)
{
    const QList<double> caps = capacities();
    int run = 0;
    for (auto _ : state) {
        const QString path = workDir().filePath(QStringLiteral("build-%1.db").arg(++run));
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA journal_mode = OFF");
        shiptools::writeBinairTable(db, caps, shiptools::combinationMasks(kTanks, kTanks));
        state.PauseTiming();
        std::remove(path.toLocal8Bit().constData());
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(shiptools::combinationCount(kTanks, kTanks));
}

void rebuild(benchmark::State& state)
{
    const QString folder = shipFolder();
    for (auto _ : state) {
        const shiptools::RebuildResult result = shiptools::rebuildCombinations(folder);
        if (result.outcome != shiptools::RebuildResult::Outcome::Written) {
            state.SkipWithError(result.message.toUtf8().constData());
            return;
        }
        state.counters["rows"] = static_cast<double>(result.report.rows);
    }
}

void check(benchmark::State& state)
{
    const QString folder = shipFolder();
    if (shiptools::rebuildCombinations(folder).outcome != shiptools::RebuildResult::Outcome::Written) {
        state.SkipWithError("cannot build the combinations");
        return;
    }
    for (auto _ : state) {
        const auto problems = shipdata::checkShipFolder(folder);
        if (!problems.isEmpty()) {
            state.SkipWithError(problems.first().text().toUtf8().constData());
            return;
        }
    }
}

} // namespace

BENCHMARK(build)->Name("build/20")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(rebuild)->Name("rebuild/20")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(check)->Name("check/20")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
