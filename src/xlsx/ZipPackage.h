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

// Writes `data` to a temporary file beside `path` and renames it over `path`.
// On failure nothing is left behind, an older file stays as it was, and
// `error` says why.
bool replaceFile(const QString& path, const QByteArray& data, QString& error);

} // namespace xlsx::detail
