#include "gui/common/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace screenfit {

namespace {

// The size a window wants, kept on the window.
constexpr const char* WantedSize = "screenfitWantedSize";

// Fits its window when the window is shown.
class ShowFilter : public QObject
{
public:
    explicit ShowFilter(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            const QScreen* screen =
                m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
            if (screen)
                fit(m_window, screen->availableGeometry());
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

QRect fitted(const QRect& frame, const QSize& minimum, const QRect& available)
{
    const QSize size(std::max(minimum.width(), std::min(frame.width(), available.width())),
                     std::max(minimum.height(), std::min(frame.height(), available.height())));
    const int x = std::max(available.left(), std::min(frame.x(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(frame.y(), available.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

void fit(QWidget* window, const QRect& available)
{
    // The window system's frame around the window (none before it is first shown).
    const QSize frameMargins = window->frameGeometry().size() - window->geometry().size();
    const QSize wanted = window->size().expandedTo(window->property(WantedSize).toSize());
    const QRect frame(window->frameGeometry().topLeft(), wanted + frameMargins);
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QRect target = fitted(frame, minimum + frameMargins, available);
    if (target.size() - frameMargins != window->size())
        window->resize(target.size() - frameMargins);
    if (target.topLeft() != frame.topLeft())
        window->move(target.topLeft());
}

void keepOnScreen(QWidget* window)
{
    window->setProperty(WantedSize, window->size());
    window->installEventFilter(new ShowFilter(window));
}

void want(QWidget* window, const QSize& size)
{
    window->setProperty(WantedSize, window->property(WantedSize).toSize().expandedTo(size));
    if (!window->isVisible())
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        fit(window, screen->availableGeometry());
}

void widen(QWidget* window, QWidget* grower, int dx)
{
    if (dx <= 0)
        return;
    const int oldWidth = window->width();
    want(window, QSize(oldWidth + dx, window->height()));
    const int grown = window->width() - oldWidth;
    if (grown <= 0)
        return;
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        if (child == grower)
            child->resize(child->width() + grown, child->height());
        else if (child->x() > oldWidth / 2)
            child->move(child->x() + grown, child->y());
    }
}

} // namespace screenfit
