#include "gui/common/AlignDelegate.h"

void AlignDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                const QString& text) const
{
    QStyleOptionViewItem centred(option);
    centred.displayAlignment = Qt::AlignCenter;
    QItemDelegate::drawDisplay(painter, centred, rect, text);
}
