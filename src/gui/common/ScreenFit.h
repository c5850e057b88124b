#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Windows sized and placed within the screen: a window asks for its form's
// size, which may be more than a small screen has room for, and the window
// system may place it partly off the screen.
namespace screenfit {

// The frame a window takes within `available`: the wanted frame, no larger
// than the area but never smaller than `minimum`, moved inside the area
// (its top left corner first, when it cannot lie wholly inside).
QRect fitted(const QRect& frame, const QSize& minimum, const QRect& available);

// Resizes and moves the window so that its frame lies within `available`:
// as large as the size it wants (its form's size, or what its content asked
// for since) where there is room, never smaller than its layout needs.
void fit(QWidget* window, const QRect& available);

// Fits the window to the available geometry of its screen every time it is
// shown; its present size is the size it wants.
void keepOnScreen(QWidget* window);

// The window's content needs this size: it wants at least that from now on,
// and is refitted to its screen when shown.
void want(QWidget* window, const QSize& size);

// Makes a window whose form places its widgets by coordinates (no layout)
// `dx` pixels wider, as far as its screen has room: `grower` (a table, a
// list) grows by as much, and the widgets in the right half of the window
// (buttons, fields beside the list) move right with the edge.
void widen(QWidget* window, QWidget* grower, int dx);

} // namespace screenfit
