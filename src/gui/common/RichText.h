#pragma once

#include <QString>

// The notices and questions of the Prompter are rich text: a text that comes
// from the officer or from a file goes into them escaped, so that it shows as
// it is.
namespace richtext {

// `text` as it is inside rich text.
inline QString rich(const QString& text)
{
    return text.toHtmlEscaped();
}

// One paragraph holding `text` as it is.
inline QString paragraph(const QString& text)
{
    return QStringLiteral("<p>") + rich(text) + QStringLiteral("<p>");
}

} // namespace richtext
