#include "common/CodePage.h"

// Qt 5 has its code pages in Qt Core, Qt 6 in its Qt 5 compatibility module
// (linked on Qt 6 only, see CMakeLists.txt); both under this name. Qt 6's own
// QStringEncoder knows only the Unicode encodings and Latin-1, and takes the
// locale's encoding to be UTF-8 everywhere.
#include <QTextCodec>

CodePage CodePage::locale()
{
    return CodePage(QTextCodec::codecForLocale());
}

CodePage CodePage::named(const QByteArray& name)
{
    return CodePage(QTextCodec::codecForName(name));
}

bool CodePage::canEncode(const QString& text) const
{
    return m_codec && m_codec->canEncode(text);
}

QByteArray CodePage::encode(const QString& text) const
{
    return m_codec ? m_codec->fromUnicode(text) : QByteArray();
}

QString CodePage::decode(const QByteArray& bytes) const
{
    return m_codec ? m_codec->toUnicode(bytes) : QString();
}
