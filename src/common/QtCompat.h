#pragma once

// The few places where Qt 5.15 and Qt 6 need different calls for the same
// behaviour. Everything else in Brinewell uses the calls both have.

#include <QtGlobal>

class QTextStream;

namespace qtcompat {

// Makes `stream` write and read UTF-8 whatever the locale (Qt 5's text
// streams follow the locale, Qt 6's are UTF-8 unless told otherwise).
void useUtf8(QTextStream& stream);

// Scales windows by the screen's pixel density, as Qt 6 always does (Qt 5
// only when asked). Call before the application object is made.
void scaleForScreenDensity();

} // namespace qtcompat

// QIconEngine::availableSizes is const on Qt 5 and not on Qt 6: an engine
// declares it `QList<QSize> availableSizes(…) BRINEWELL_ICON_SIZES_CONST override`.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#define BRINEWELL_ICON_SIZES_CONST
#else
#define BRINEWELL_ICON_SIZES_CONST const
#endif
