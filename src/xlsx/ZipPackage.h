#pragma once

// The zip container of a workbook: built in memory, then written in one step.

#include <QByteArray>
#include <QString>

#include <vector>

namespace xlsx::detail {

struct Part
{
    QString name; // path inside the package, without a leading slash
    QByteArray data;
};

// The zip archive holding `parts` in their order; on failure returns an empty
// array and sets `error`.
QByteArray zipParts(const std::vector<Part>& parts, QString& error);

} // namespace xlsx::detail
