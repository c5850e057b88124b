#pragma once

#include <QList>
#include <QString>
#include <optional>

// The arithmetic of placing a product in tanks. Figures are rounded exactly
// (ties to even) as the product table shows them.
namespace stowage {

// The volume a tank takes at fill percentage `fill`: fill / 100 x capacity,
// rounded to 0.1.
double stowedVolume(double fill, double capacity);

// The sum of the stowed volumes, rounded to 0.1.
double offeredVolume(const QList<double>& tankVolumes);

// Offered volume times the density text read as a number, rounded to 0.1, as
// text. Throws BrinewellError when the density is not a number or the weight
// is beyond any double.
QString offeredTonnesText(double offered, const QString& density);

// Slack after a tank click: offered - volume rounded to 0.1; zero or less is
// the integer 0 ("0"). Throws BrinewellError when the volume is not a number.
QString clickSlackText(double offered, std::optional<double> volume);

// Slack after a repaint for a new fill percentage: a negative slack is the
// integer 0 ("0"), an exact zero stays "0.0".
QString repaintSlackText(double offered, std::optional<double> volume);

} // namespace stowage
