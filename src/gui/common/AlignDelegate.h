#pragma once

#include <QItemDelegate>

// Draws every table cell with its text centred horizontally and vertically.
class AlignDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
};
