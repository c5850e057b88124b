#pragma once

#include <QString>

// UTF-8 bytes as text, keeping every leading U+FEFF. QString::fromUtf8 takes
// a leading byte-order mark for a header and drops it; in a product or tank
// name (pasted from another program) it is part of the text, and dropping it
// would make a name read back unequal to the name written.
inline QString textFromUtf8(const char* bytes, qsizetype size)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (size - 3 * marks >= 3 && bytes[3 * marks] == Bom[0] && bytes[3 * marks + 1] == Bom[1] &&
           bytes[3 * marks + 2] == Bom[2])
        ++marks;
    // What follows the marks does not begin with one, so nothing more is dropped.
    return QString(int(marks), QChar(0xFEFF)) + QString::fromUtf8(bytes + 3 * marks, int(size - 3 * marks));
}
