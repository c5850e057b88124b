/*
 * Binds the replaceable services to Qt's desktop functions.
 */
#include "gui/app/Services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QUrl>

Services Services::system()
{
    Services s;
    s.beep = [] { QApplication::beep(); };
    s.openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    // bounded leaves out its upper end, so 1 to 6 is asked as 1 to 7.
    s.randomInt = [](int low, int high) { return QRandomGenerator::global()->bounded(low, high + 1); };
    return s;
}
