#include "core/voyage/ProductRow.h"

#include "common/NumberText.h"

QString fieldText(const TextOrNumber& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return numtext::fromDouble(*d);
    return std::get<QString>(value);
}

std::optional<double> fieldNumber(const TextOrNumber& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return numtext::toDouble(std::get<QString>(value));
}
