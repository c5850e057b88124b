/*
 * Turns stored SQLite values into text or numbers and quotes names for SQL. Each function tries
 * the variant's types in turn, and NULL falls through to the last return.
 */
#include "core/shipdata/SqlValue.h"

#include "common/NumberText.h"

#include <cmath>

namespace shipdata {

QString valueText(const SqlValue& value)
{
    if (const auto* i = std::get_if<qint64>(&value))
        return numtext::fromInt(*i);
    if (const auto* d = std::get_if<double>(&value))
        return numtext::fromDouble(*d);
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    return QString();
}

std::optional<double> valueNumber(const SqlValue& value)
{
    if (const auto* i = std::get_if<qint64>(&value))
        return static_cast<double>(*i);
    // Infinity and NaN are refused here, so a real number that is returned is finite.
    if (const auto* d = std::get_if<double>(&value))
        return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    if (const auto* s = std::get_if<QString>(&value))
        return numtext::toDouble(*s);
    return std::nullopt;
}

bool isEmptyValue(const SqlValue& value)
{
    if (std::holds_alternative<std::monostate>(value))
        return true;
    const auto* s = std::get_if<QString>(&value);
    // The number 0 is not empty; only NULL and a text of no characters are.
    return s && s->isEmpty();
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace shipdata
