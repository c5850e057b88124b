#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Windows code page 1252, in which the prepared ship files are written. The
// program reads them in this code page on every system.
namespace cp1252 {

// Every byte decodes to one character. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same value, as Windows itself decodes them.
QString decode(const QByteArray& bytes);

// Nothing when the text holds a character the code page cannot write.
std::optional<QByteArray> encode(const QString& text);

} // namespace cp1252
