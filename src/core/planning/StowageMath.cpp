#include "core/planning/StowageMath.h"

#include "common/Failure.h"
#include "common/NumberText.h"

#include <algorithm>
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
    return numtext::fromDouble(numtext::round(offered * *d, 1));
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

std::optional<double> fillOfVolumes(const VoyageTable& table, const QMap<QString, double>& capacities)
{
    QList<std::pair<double, double>> stowed; // capacity, volume
    for (const ProductRow& product : table) {
        for (qsizetype k = 0; k < product.tanks.size() && k < product.tank_volumes.size(); ++k) {
            const auto capacity = capacities.constFind(product.tanks.at(k));
            if (capacity != capacities.cend())
                stowed.append({*capacity, product.tank_volumes.at(k)});
        }
    }
    if (stowed.isEmpty())
        return std::nullopt;
    const auto fits = [&](double fill) {
        return std::all_of(stowed.cbegin(), stowed.cend(), [fill](const auto& t) {
            return std::abs(stowedVolume(fill, t.first) - t.second) < 1e-6;
        });
    };
    // In tenths, as the box shows them: the box's steps first, then the rest.
    for (int step : {5, 1}) {
        for (int tenths = 1000; tenths >= 0; tenths -= step) {
            const double fill = tenths / 10.0;
            if (fits(fill))
                return fill;
        }
    }
    return std::nullopt;
}

} // namespace stowage
