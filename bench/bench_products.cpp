// The printed product list of a large product database: 2,000 data sheets
// read with the print query, then written as the workbook and as the text
// table, as "Print Products" does. Files live in a temporary folder.

#include "common/CodePage.h"
#include "common/DataRoot.h"
#include "core/products/CargoDatabase.h"
#include "core/products/ProductPrintouts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// A data root with the ship "Bench" and a product database of `products` data sheets.
struct Fixture
{
    QTemporaryDir dir;
    DataRoot paths{dir.path()};
    CargoDatabase db{paths};
    const QString ship = QStringLiteral("Bench");

    explicit Fixture(int products)
    {
        if (!paths.createFolders() || !QDir().mkpath(paths.shipFolder(ship)))
            throw std::runtime_error("cannot make the data folders");
        QFile particulars(paths.shipFile(ship, QStringLiteral("Particulars.rnd")));
        if (!particulars.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write Particulars.rnd");
        particulars.write("Name\r\nBench Spirit,NL\r\n");
        particulars.close();
        db.createTable();
        for (int k = 0; k < products; ++k) {
            CargoValues v;
            v.fill(QStringLiteral("0"));
            for (int i = 0; i < CargoDatabase::TextCount; ++i)
                v[static_cast<std::size_t>(i)] = QStringLiteral("Value %1-%2").arg(k).arg(i);
            v[0] = QStringLiteral("Product %1").arg(k % 1500); // some names twice
            v[3] = QStringLiteral("0.%1").arg(700 + k % 300);
            v[CargoDatabase::CleaningIndex] = QStringLiteral("Rinse with water\nVentilate");
            db.insert(v);
        }
    }
};

void BM_PrintProductWorkbook(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        const auto printed = products::printProductDetails(f.paths, f.ship, f.db.printRows());
        if (!printed)
            throw std::runtime_error(printed.error().toStdString());
    }
}
BENCHMARK(BM_PrintProductWorkbook)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PrintProductTable(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        const auto written =
            products::writeProductTable(f.paths, f.ship, f.db.printRows(), CodePage::named("windows-1252"));
        if (!written)
            throw std::runtime_error(written.error().toStdString());
    }
}
BENCHMARK(BM_PrintProductTable)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
