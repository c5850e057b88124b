#pragma once

#include "core/voyage/ProductRow.h"

#include <QString>
#include <functional>

// What the program asks of the system, replaceable so that tests record the
// calls and launch nothing: the message beep, opening a written file in the
// application associated with its type, and uniformly drawn integers.
struct Services
{
    std::function<void()> beep;
    // True when the system handed the file to an application.
    std::function<bool(const QString& path)> openFile;
    std::function<int(int low, int high)> randomInt; // uniform, both ends included

    // The system's own: QApplication::beep, QDesktopServices, QRandomGenerator.
    static Services system();

    // A product colour: three integers each drawn from 100 to 255.
    Colour drawColour() const { return {randomInt(100, 255), randomInt(100, 255), randomInt(100, 255)}; }
};
