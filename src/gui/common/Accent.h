#pragma once

#include <QColor>
#include <QString>

// The accent colour of the program: table header sections, the "Return to
// Stowage" buttons, the confirming buttons of the file dialogs and the push
// buttons of message boxes.
namespace accent {

inline constexpr int Red = 27, Green = 198, Blue = 244;

inline QColor colour()
{
    return QColor(Red, Green, Blue);
}

inline QString rgb()
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(Red).arg(Green).arg(Blue);
}

// Header sections of the tables, with their corner radius in pixels.
inline QString headerStyleSheet(int radius = 140)
{
    return QStringLiteral("::section{Background-color:%1;border-radius:%2px;}").arg(rgb()).arg(radius);
}

// The push buttons of message boxes.
inline QString buttonStyleSheet()
{
    return QStringLiteral("QPushButton{background-color:%1}").arg(rgb());
}

} // namespace accent
