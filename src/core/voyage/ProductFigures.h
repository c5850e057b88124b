#pragma once

#include <QString>

// The figures of a product the volume correction can use, checked alike
// wherever they are typed: at Send and when a data sheet is saved or
// corrected. Each check gives a plain message (paragraphs separated by
// U+2029) naming the field and what it may hold, or "" when the text is fine.
namespace productfigures {

// Loading temperatures, deg C.
inline constexpr double MinTemperature = -20.0;
inline constexpr double MaxTemperature = 100.0;
// Densities at 15 deg C in air, t/m3.
inline constexpr double MinDensity15 = 0.5;
inline constexpr double MaxDensity15 = 2.0;

// The field "Temperature".
QString temperatureProblem(const QString& text);
// The field "Density/15°(Air)".
QString density15Problem(const QString& text);

} // namespace productfigures
