#pragma once

// Ships, products and window actions shared by the tests of the main window.
#include "AppFixture.h"
#include "Forms.h"
#include "SampleShips.h"
#include "app/Stowageprog.h"
#include "planning/ProductRow.h"

#include <QtTest>
#include <optional>

namespace voyagefixtures {

inline const Colour ColourA{120, 200, 101};
inline const Colour ColourB{250, 140, 180};

// 1P, 1C, 1S in the first grid row, 2P and 2S in the third.
inline QList<sampleships::CargoTank> alphaTanks()
{
    return {{QStringLiteral("1P"), 1234.5, 0, 0, 40.0, -4.0},
            {QStringLiteral("1C"), 800.0, 0, 2, 40.0, 0.0},
            {QStringLiteral("1S"), 1000.0, 0, 4, 40.0, 4.0},
            {QStringLiteral("2P"), 1500.0, 2, 0, 30.0, -4.0},
            {QStringLiteral("2S"), 1700.0, 2, 4, 30.0, 4.0}};
}

inline sampleships::Ship alphaShip(const QString& folder = QStringLiteral("Alpha"))
{
    return sampleships::smallShip(folder, alphaTanks());
}

// Installs the ship under the data root; fails the test when it cannot.
inline void install(const QString& root, const sampleships::Ship& ship)
{
    const auto status = sampleships::installShip(root, ship);
    QVERIFY2(status.ok(), qPrintable(status.error()));
}

// The application over the fixture's data root holding the given ships, with
// the prompts of starting up forgotten.
inline Application& startWith(AppFixture& f, const QList<sampleships::Ship>& ships)
{
    for (const sampleships::Ship& ship : ships) {
        const auto status = sampleships::installShip(f.root(), ship);
        if (!status.ok())
            qFatal("%s", qPrintable(status.error()));
    }
    Application& app = f.start();
    app.prompter().clearHistory();
    return app;
}

// A product of `volume` m3: 2550 t at 0.85 (0.8511 at 15 deg C), 15 deg C,
// Rotterdam to Houston, in no tank yet.
inline ProductRow product(const QString& name, double volume = 3000.0, std::optional<Colour> colour = ColourA)
{
    ProductRow p;
    p.product = name;
    p.tons = QStringLiteral("2550");
    p.actual_density = QStringLiteral("0.85");
    p.volume = volume;
    p.colour = colour;
    p.load_port = QStringLiteral("Rotterdam");
    p.disch_port = QStringLiteral("Houston");
    p.temperature = QStringLiteral("15");
    p.density15 = QStringLiteral("0.8511");
    return p;
}

// The 3000.0 m3 product in the given tanks, with the given volumes.
inline ProductRow stowedProduct(const QString& name, const QStringList& tanks, const QList<double>& volumes,
                                std::optional<Colour> colour = ColourA)
{
    ProductRow p = product(name, 3000.0, colour);
    p.tanks = tanks;
    p.tank_volumes = volumes;
    return p;
}

// Shows the product table's row as the selected one, even when the scroll
// bar's value did not change.
inline void select(Application& app, int row)
{
    StowageForm(app.stuw()).verticalScrollBar->setValue(row);
    app.stuw()->setItem1(row);
}

// A real mouse click on a tank cell.
inline void click(Application& app, const QString& tank)
{
    QTextEdit* cell = GridView(app.stuw()).cell(tank);
    QVERIFY2(cell, qPrintable(tank));
    QTest::mouseClick(cell->viewport(), Qt::LeftButton);
}

// The product table's text at the cell; empty where the cell has no item.
inline QString cellText(const Application& app, int row, int column)
{
    const QTableWidgetItem* item = StowageForm(app.stuw()).tableWidget->item(row, column);
    return item ? item->text() : QString();
}

} // namespace voyagefixtures
