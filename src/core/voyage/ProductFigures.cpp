#include "core/voyage/ProductFigures.h"

#include "common/NumberText.h"

namespace productfigures {

namespace {

QString rangeProblem(const QString& field, const QString& text, double low, double high, const QString& unit,
                     const QString& example)
{
    const std::optional<double> value = numtext::toDouble(text);
    if (!value)
        return QStringLiteral(
                   "The %1 field does not hold a number: '%2'.\u2029Please write it with a point as "
                   "the decimal separator, for example %3.")
            .arg(field, text, example);
    if (*value >= low && *value <= high)
        return QString();
    return QStringLiteral("The %1 field holds %2, outside the range %3 to %4 %5.\u2029Please correct it, for "
                          "example %6.")
        .arg(field, text, numtext::fromDouble(low), numtext::fromDouble(high), unit, example);
}

} // namespace

QString temperatureProblem(const QString& text)
{
    return rangeProblem(QStringLiteral("Temperature"), text, MinTemperature, MaxTemperature,
                        QStringLiteral("°C"), QStringLiteral("15.5"));
}

QString density15Problem(const QString& text)
{
    return rangeProblem(QStringLiteral("Density/15°(Air)"), text, MinDensity15, MaxDensity15,
                        QStringLiteral("t/m³"), QStringLiteral("0.85"));
}

} // namespace productfigures
