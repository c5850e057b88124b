#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// A text encoding of the system: the locale's own (what its text viewers
// expect) or one named like "windows-1252". The one place that knows where
// Qt keeps its code pages.
class CodePage
{
public:
    // The encoding of the system's locale.
    static CodePage locale();
    // The encoding of that name; not valid when the system does not know it.
    static CodePage named(const QByteArray& name);

    bool isValid() const { return m_codec != nullptr; }
    // Whether every character of `text` has a code in this encoding.
    bool canEncode(const QString& text) const;
    QByteArray encode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;

private:
    explicit CodePage(QTextCodec* codec) : m_codec(codec) {}
    QTextCodec* m_codec = nullptr;
};
