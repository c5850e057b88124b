// Writes the program's icon for the desktop's icon theme: the window icon
// scaled to each size the theme asks for, as
// <folder>/<size>x<size>/apps/brinewell.png.
//
//   brinewell-iconsizes <picture> <folder> <size>...

#include "common/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: brinewell-iconsizes <picture> <folder> <size>...\n");
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "brinewell-iconsizes: %s is not a size\n", argv[i]);
            return 2;
        }
        QImageReader reader(picture);
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "brinewell-iconsizes: %s cannot be read: %s\n", argv[1],
                         qPrintable(reader.errorString()));
            return 1;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            std::fprintf(stderr, "brinewell-iconsizes: the %d pixel icon cannot be encoded\n", size);
            return 1;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        QDir().mkpath(dir);
        if (const Status written =
                atomicfile::write(dir + QStringLiteral("/brinewell.png"), png, QStringLiteral("icon"));
            !written) {
            std::fprintf(stderr, "brinewell-iconsizes: %s\n", qPrintable(written.error()));
            return 1;
        }
    }
    return 0;
}
