#include "common/DataRoot.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

DataRoot::DataRoot(QString root) : m_root(QDir::cleanPath(std::move(root))) {}

QString DataRoot::systemRoot()
{
#ifdef Q_OS_WIN
    // The drive the program runs from (not the system drive): an officer who
    // starts it from D: or a USB stick finds the data there.
    return rootOfDrive(QDir::currentPath());
#else
    return QDir::homePath() + QStringLiteral("/Brinewell");
#endif
}

QString DataRoot::rootOfDrive(const QString& currentPath)
{
    QString path = currentPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/')); // Windows separators on any system
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:)(/|$)"));
    static const QRegularExpression share(QStringLiteral("^(//[^/]+/[^/]+)(/|$)"));
    if (const auto m = drive.match(path); m.hasMatch())
        return m.captured(1).toUpper() + QStringLiteral("/Brinewell");
    if (const auto m = share.match(path); m.hasMatch())
        return m.captured(1) + QStringLiteral("/Brinewell");
    return QStringLiteral("/Brinewell");
}

QString DataRoot::data() const
{
    return m_root + QStringLiteral("/Data");
}
QString DataRoot::cargoes() const
{
    return data() + QStringLiteral("/Cargoes");
}
QString DataRoot::image() const
{
    return m_root + QStringLiteral("/Image");
}
QString DataRoot::logo() const
{
    return image() + QStringLiteral("/Logo.png");
}

QString DataRoot::shipFolder(const QString& ship) const
{
    return ship.isEmpty() ? data() : data() + QLatin1Char('/') + ship;
}

QString DataRoot::shipFile(const QString& ship, const QString& file) const
{
    return shipFolder(ship) + QLatin1Char('/') + file;
}

QString DataRoot::dataFile(const QString& file) const
{
    return data() + QLatin1Char('/') + file;
}

Status DataRoot::createFolders() const
{
    for (const QString& folder : {cargoes(), image()}) {
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            return Status::failure(
                QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    return Status::success();
}

QStringList DataRoot::ships() const
{
    QDir dir(data());
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) {
                                   return n.compare(QStringLiteral("Cargoes"), Qt::CaseInsensitive) == 0;
                               }),
                names.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}
