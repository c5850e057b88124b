#pragma once

#include <QString>

// UTF-8 bytes as text, keeping a leading U+FEFF. QString::fromUtf8 takes a
// leading byte-order mark for a header and drops it; in a product or tank name
// (pasted from another program) it is part of the text, and dropping it would
// make a name read back unequal to the name written.
inline QString textFromUtf8(const char* bytes, qsizetype size)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    if (size >= 3 && bytes[0] == Bom[0] && bytes[1] == Bom[1] && bytes[2] == Bom[2])
        return QChar(0xFEFF) + QString::fromUtf8(bytes + 3, int(size - 3));
    return QString::fromUtf8(bytes, int(size));
}
