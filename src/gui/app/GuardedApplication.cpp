/*
 * Delivers each event inside failure::guard; if delivery throws, the event counts as unhandled.
 */
#include "gui/app/GuardedApplication.h"

#include "common/Failure.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    failure::guard("event handling", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
