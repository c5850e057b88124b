#pragma once

#include <QString>

// The accent colour of the program: table header sections, the "Return to
// Stowage" buttons, the confirming buttons of the file dialogs and the push
// buttons of message boxes.
namespace accent {

inline QString rgb()
{
    return QStringLiteral("rgb(27, 198, 244)");
}

// Header sections of the tables.
inline QString headerStyleSheet()
{
    return QStringLiteral("::section{Background-color:%1;border-radius:140px;}").arg(rgb());
}

// The push buttons of message boxes.
inline QString buttonStyleSheet()
{
    return QStringLiteral("QPushButton{background-color:%1}").arg(rgb());
}

} // namespace accent
