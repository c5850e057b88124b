#pragma once

// The ship Alpha and the products of the voyage tests, without windows: the
// planner's tests use them as they are, the main window's tests through
// VoyageFixtures.h.
#include "SampleShips.h"
#include "core/shipdata/ShipLayout.h"
#include "core/voyage/ProductRow.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// The same tanks as the grid takes them: name, capacity and place.
inline QList<shipdata::TankCell> alphaCells()
{
    QList<shipdata::TankCell> cells;
    for (const sampleships::CargoTank& t : alphaTanks())
        cells.append({t.name, t.capacity, t.row, t.column});
    return cells;
}

inline sampleships::Ship alphaShip(const QString& folder = QStringLiteral("Alpha"))
{
    return sampleships::smallShip(folder, alphaTanks());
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

} // namespace voyagefixtures
