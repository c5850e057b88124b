/*
 * Turns strings and doubles into characters an XML part can hold. Both text functions walk the
 * string through forEachUnit, which settles surrogates first, so their callbacks judge just the
 * remaining units: toXString turns forbidden ones into escapes, toXmlText drops them. Markup
 * characters such as & and < pass unchanged, so escaping them is left to whoever writes the XML.
 */
#include "xlsx/XmlText.h"

#include <charconv>

namespace xlsx::detail {

namespace {

bool isXmlChar(char16_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// True when text[i] starts "_xHHHH_".
bool startsEscape(const QString& text, qsizetype i)
{
    // The size test stands first because at() needs a valid index; an escape spans seven units, i
    // to i + 6.
    if (i + 7 > text.size() || text.at(i) != QLatin1Char('_') || text.at(i + 1) != QLatin1Char('x') ||
        text.at(i + 6) != QLatin1Char('_'))
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!isHex(text.at(k)))
            return false;
    }
    return true;
}

QString escapeCode(char16_t c)
{
    return QStringLiteral("_x%1_").arg(
        QString::number(unsigned(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Replaces unpaired surrogates by U+FFFD, keeps pairs.
template <class Take> void forEachUnit(const QString& text, Take take)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            take(i, c, true);
            take(i + 1, text.at(i + 1), true);
            ++i;
        } else if (c.isSurrogate()) {
            take(i, QChar(QChar::ReplacementCharacter), true);
        } else {
            take(i, c, false);
        }
    }
}

} // namespace

QString toXString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    forEachUnit(text, [&](qsizetype i, QChar c, bool surrogate) {
        if (surrogate) {
            out += c;
        } else if (!isXmlChar(c.unicode()) || c.unicode() == 0x0D) {
            out += escapeCode(c.unicode());
        } else if (startsEscape(text, i)) {
            // Only the underscore is replaced and the rest follows as plain text: "_x0041_"
            // becomes "_x005F_x0041_".
            out += QLatin1String("_x005F_");
        } else {
            out += c;
        }
    });
    return out;
}

QString toXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    forEachUnit(text, [&](qsizetype, QChar c, bool surrogate) {
        if (surrogate || isXmlChar(c.unicode()))
            out += c;
    });
    return out;
}

QString numberText(double value)
{
    // Also catches -0.0, which compares equal to zero and would come out as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace xlsx::detail
