#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>

namespace shipdata {

// One value as SQLite stored it: NULL, an integer, a real number or a text
// (a blob is taken as UTF-8 text).
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// The value shown as it comes: NULL as the empty text, an integer without a
// decimal point, a real number in the number text form (1000.0), a text
// unchanged.
QString valueText(const SqlValue& value);

// A number, or a text that reads as a decimal number; nothing otherwise
// (NULL, other text, an infinite value).
std::optional<double> valueNumber(const SqlValue& value);

// NULL or the empty text.
bool isEmptyValue(const SqlValue& value);

// `name` as a quoted SQL identifier: in double quotes, a double quote inside
// doubled. Used for every table or column name built from data.
QString quoteIdentifier(const QString& name);

} // namespace shipdata
