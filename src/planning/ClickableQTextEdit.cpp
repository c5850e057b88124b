#include "planning/ClickableQTextEdit.h"

#include <QMouseEvent>

ClickableQTextEdit::ClickableQTextEdit(const QString& name, QWidget* parent) : QTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setFrameShape(QFrame::WinPanel);
    setAutoFillBackground(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    viewport()->setCursor(Qt::PointingHandCursor);
    // Four short lines must fit a cell of a ten-row grid without scrolling.
    document()->setDocumentMargin(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ClickableQTextEdit::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked(objectName());
}

void ClickableQTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
void ClickableQTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
void ClickableQTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
