#pragma once

// Text and number forms for the XML parts of a workbook.

#include <QString>

namespace xlsx::detail {

// Text for a cell or a table column name. XML 1.0 cannot carry most control
// characters, so they (and a carriage return, which XML would turn into a line
// feed) are written as the spreadsheet's escape _xHHHH_; an underscore that
// would start such an escape is itself escaped as _x005F_. Unpaired surrogates
// become U+FFFD.
QString toXString(const QString& text);

// Text for a drawing's text run: characters XML cannot carry are dropped.
QString toXmlText(const QString& text);

// The shortest decimal text that reads back to the same double ("0.85", "1000", "1e+20").
QString numberText(double value);

} // namespace xlsx::detail
