#include "gui/resources/Pictures.h"

#include "common/QtCompat.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <optional>

namespace {

const char* const PictureProperty = "picture";
const char* const PictureOnProperty = "pictureOn";

// One picture file. Its pixmaps are decoded from the file at the size asked
// for (the reader scales while it decodes), kept in QPixmapCache, and never
// larger than the picture. The largest image decoded so far is kept, so that
// smaller sizes asked for afterwards (a window icon comes in several) are
// scaled from it instead of being decoded again.
class Picture
{
public:
    explicit Picture(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The picture's own size, read from its header only; empty when the
    // file cannot be read as a picture.
    QSize naturalSize() const
    {
        if (!m_natural)
            m_natural = QImageReader(m_path).size();
        return *m_natural;
    }

    QSize actualSize(const QSize& size) const
    {
        const QSize natural = naturalSize();
        if (natural.isEmpty() || size.isEmpty())
            return {};
        if (natural.width() <= size.width() && natural.height() <= size.height())
            return natural;
        return natural.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode)
    {
        const QSize target = actualSize(size);
        if (target.isEmpty())
            return {};
        const QString key = QStringLiteral("brinewell-picture:%1:%2x%3:%4")
                                .arg(m_path)
                                .arg(target.width())
                                .arg(target.height())
                                .arg(static_cast<int>(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap::fromImage(decode(target));
        if (pixmap.isNull())
            return pixmap;
        if (mode != QIcon::Normal) {
            // Disabled and selected icons as the style draws them for any icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

private:
    QImage decode(const QSize& target)
    {
        if (m_largest.width() >= target.width() && m_largest.height() >= target.height()) {
            if (m_largest.size() == target)
                return m_largest;
            return m_largest.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QImageReader reader(m_path);
        reader.setScaledSize(target);
        QImage image = reader.read();
        if (!image.isNull())
            m_largest = image;
        return image;
    }

    QString m_path;
    mutable std::optional<QSize> m_natural;
    QImage m_largest;
};

// An icon engine over a picture, and optionally another one for the On
// state (a checked action or button).
class PictureEngine final : public QIconEngine
{
public:
    PictureEngine(const QString& off, const QString& on) : m_off(off), m_on(on.isEmpty() ? off : on) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override
    {
        return picture(state).actualSize(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(state).pixmap(size, mode);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pixmap = this->pixmap(rect.size() * ratio, mode, state);
        pixmap.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pixmap);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) BRINEWELL_ICON_SIZES_CONST override
    {
        // Largest first: whoever takes every size (a window icon) then has
        // the picture decoded once.
        QList<QSize> sizes;
        const QSize natural = picture(state).naturalSize();
        for (const int side : {128, 64, 48, 32, 24, 16}) {
            if (natural.width() >= side && natural.height() >= side)
                sizes.append(natural.scaled(side, side, Qt::KeepAspectRatio));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureEngine(m_off.path(), m_on.path()); }
    QString key() const override { return QStringLiteral("BrinewellPicture"); }

    void virtual_hook(int id, void* data) override
    {
        if (id == QIconEngine::IsNullHook) {
            *static_cast<bool*>(data) = m_off.naturalSize().isEmpty();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    Picture& picture(QIcon::State state) { return state == QIcon::On ? m_on : m_off; }
    const Picture& picture(QIcon::State state) const { return state == QIcon::On ? m_on : m_off; }

    Picture m_off;
    Picture m_on;
};

// Draws a picture in a label at the label's size, from the moment the label
// is shown and again whenever it is shown at another size.
class LabelPicture final : public QObject
{
public:
    LabelPicture(QLabel* label, QIcon icon) : QObject(label), m_label(label), m_icon(std::move(icon))
    {
        label->installEventFilter(this);
        if (label->isVisible())
            update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label &&
            (event->type() == QEvent::Show || (event->type() == QEvent::Resize && m_label->isVisible())))
            update();
        return false;
    }

private:
    void update()
    {
        const QSize size = m_label->contentsRect().size();
        if (size.isEmpty() || size == m_shown)
            return;
        m_shown = size;
        m_label->setPixmap(m_icon.pixmap(size));
    }

    QLabel* m_label;
    QIcon m_icon;
    QSize m_shown;
};

} // namespace

namespace pictures {

QIcon icon(const QString& path, const QString& onPath)
{
    return QIcon(new PictureEngine(path, onPath));
}

void apply(QWidget* form)
{
    const auto pictureOf = [](const QObject* object) { return object->property(PictureProperty).toString(); };
    if (const QString path = pictureOf(form); !path.isEmpty())
        form->setWindowIcon(icon(path));
    for (QObject* object : form->findChildren<QObject*>()) {
        const QString path = pictureOf(object);
        if (path.isEmpty())
            continue;
        const QString onPath = object->property(PictureOnProperty).toString();
        if (auto* action = qobject_cast<QAction*>(object))
            action->setIcon(icon(path, onPath));
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            button->setIcon(icon(path, onPath));
        else if (auto* label = qobject_cast<QLabel*>(object))
            new LabelPicture(label, icon(path));
        else if (auto* window = qobject_cast<QWidget*>(object); window && window->isWindow())
            window->setWindowIcon(icon(path));
    }
}

} // namespace pictures
