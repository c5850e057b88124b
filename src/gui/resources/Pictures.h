#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The pictures of icons.qrc are large (up to 924 pixels square) and most are
// shown small, many only when a menu or a window opens. A picture is
// therefore decoded only when it is drawn, at the size it is drawn, and each
// size once (QPixmapCache); nothing is decoded when a window is built.
//
// The forms name their pictures in a dynamic property "picture" (a resource
// path such as ":/logo.png") in place of Qt's icon and pixmap properties,
// whose generated code decodes every picture at full size at once.
namespace pictures {

// The icon of a picture: decoded when drawn, at the size drawn, never larger
// than the picture itself and keeping its proportions. An icon of a file that
// cannot be read is null. `onPath`, when given, is the picture of the On
// state (a checked action or button).
QIcon icon(const QString& path, const QString& onPath = QString());

// Gives the pictures named by "picture" properties to the form (its window
// icon) and to its actions and buttons (their icons, with the picture of a
// "pictureOn" property for the On state) and labels (the picture itself,
// drawn at the label's size from the moment the label is shown). Call it
// right after setupUi.
void apply(QWidget* form);

} // namespace pictures
