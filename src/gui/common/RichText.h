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

// A plain message of the core (paragraphs separated by U+2029) as the
// notices show it: each paragraph as `paragraph` writes it.
inline QString fromPlain(const QString& text)
{
    QString out;
    for (const QString& part : text.split(QChar::ParagraphSeparator))
        out += paragraph(part);
    return out;
}

} // namespace richtext
