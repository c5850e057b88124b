// The condition picture on the largest sample ship (Cerulean Star, 58 rows,
// four products stowed, bunkers loaded): one ballast tank changed, the
// calculation, the picture worked out and the view repainted at the trim
// window's size; and the parts on their own.

#include "ConditionFixture.h"
#include "gui/trim/ConditionView.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    conditionfixture::Loaded loaded;
    ConditionView view;
    int ballastRow = -1;

    Fixture()
    {
        loaded = conditionfixture::load(dir.filePath(QStringLiteral("Cerulean")),
                                        sampleships::kChemicalTanker, conditionfixture::ceruleanVoyage);
        if (!loaded.output.condition || loaded.input.rows.size() != 58)
            throw std::logic_error("Cerulean Star's loading table must calculate with 58 rows");
        for (int i = 0; i < loaded.input.rows.size(); ++i) {
            if (loaded.input.rows.at(i).name == QLatin1String("3 WBT P"))
                ballastRow = i;
        }
        view.resize(740, 330);
    }

    // A ballast volume as the officer would set it: empty and full in turn.
    void edit(int k)
    {
        loaded.input.rows[ballastRow].volume = k % 2 ? QStringLiteral("906.3") : QStringLiteral("0.0");
    }
};

void BM_RecalculateAndRepaint(benchmark::State& state)
{
    Fixture f;
    int k = 0;
    for (auto _ : state) {
        f.edit(++k);
        f.loaded.output = trim::calculate(f.loaded.input);
        f.view.setPicture(f.loaded.picture());
        QPixmap painted = f.view.grab();
        benchmark::DoNotOptimize(painted);
    }
}
BENCHMARK(BM_RecalculateAndRepaint)->Unit(benchmark::kMillisecond);

void BM_PictureData(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        condition::ConditionPicture picture = f.loaded.picture();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_PictureData)->Unit(benchmark::kMicrosecond);

void BM_Repaint(benchmark::State& state)
{
    Fixture f;
    f.view.setPicture(f.loaded.picture());
    for (auto _ : state) {
        QPixmap painted = f.view.grab();
        benchmark::DoNotOptimize(painted);
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);

// The workbook's picture: a larger image of the same.
void BM_RenderForWorkbook(benchmark::State& state)
{
    Fixture f;
    f.view.setPicture(f.loaded.picture());
    for (auto _ : state) {
        QImage image = f.view.render(QSize(1000, 500));
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RenderForWorkbook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
