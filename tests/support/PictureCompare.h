#pragma once

#include <QImage>
#include <QString>
#include <cstdlib>

// Whether an image shows the picture at `path` at the given size: an empty
// text when it does, else what differs. The image must have that size and,
// on average, lie within 6 of 255 per channel (premultiplied) of the picture
// smoothly scaled to that size: decoders scale a little differently (3.5 at
// most for these pictures at 16 pixels), while the closest other picture of
// the set (trim against vessel) differs by 10 or more.
inline QString pictureDifference(const QImage& shown, const QString& path, const QSize& size)
{
    const QImage picture(path);
    if (picture.isNull())
        return QStringLiteral("%1 cannot be read").arg(path);
    if (shown.isNull())
        return QStringLiteral("nothing is shown in place of %1").arg(path);
    if (shown.size() != size)
        return QStringLiteral("%1 is shown at %2x%3, not at %4x%5")
            .arg(path)
            .arg(shown.width())
            .arg(shown.height())
            .arg(size.width())
            .arg(size.height());
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    const double mean = total / (4.0 * a.width() * a.height());
    if (mean > 6.0)
        return QStringLiteral("the %1x%2 image is not %3: it differs by %4 on average")
            .arg(a.width())
            .arg(a.height())
            .arg(path)
            .arg(mean);
    return {};
}

// Fails the test unless the image shows the picture at `path` at `size`.
#define VERIFY_PICTURE(image, path, size)                                                                    \
    do {                                                                                                     \
        const QString difference_ = pictureDifference((image), (path), (size));                              \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                            \
    } while (false)
