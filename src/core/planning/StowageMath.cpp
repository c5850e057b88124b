#include "core/planning/StowageMath.h"

#include "common/Failure.h"
#include "common/NumberText.h"

#include <cmath>

namespace stowage {

namespace {

double slack(double offered, std::optional<double> volume)
{
    if (!volume)
        throw BrinewellError(QStringLiteral("the product's volume is not a number"));
    return numtext::round(offered - *volume, 1);
}

} // namespace

double stowedVolume(double fill, double capacity)
{
    return numtext::round(fill / 100.0 * capacity, 1);
}

double offeredVolume(const QList<double>& tankVolumes)
{
    double sum = 0.0;
    for (double v : tankVolumes)
        sum += v;
    return numtext::round(sum, 1);
}

QString offeredTonnesText(double offered, const QString& density)
{
    const auto d = numtext::toDouble(density);
    if (!d)
        throw BrinewellError(QStringLiteral("the actual density \"%1\" is not a number").arg(density));
    const double tonnes = numtext::round(offered * *d, 1);
    if (!std::isfinite(tonnes))
        throw BrinewellError(
            QStringLiteral("the actual density \"%1\" times the offered volume %2 m3 is beyond "
                           "any weight")
                .arg(density, numtext::fromDouble(offered)));
    return numtext::fromDouble(tonnes);
}

QString clickSlackText(double offered, std::optional<double> volume)
{
    const double s = slack(offered, volume);
    return s <= 0.0 ? QStringLiteral("0") : numtext::fromDouble(s);
}

QString repaintSlackText(double offered, std::optional<double> volume)
{
    const double s = slack(offered, volume);
    // A shortfall that rounds to -0.0 is still a shortfall.
    return std::signbit(s) ? QStringLiteral("0") : numtext::fromDouble(s);
}

} // namespace stowage
