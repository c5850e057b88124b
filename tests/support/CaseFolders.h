#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that gives every case a fresh, empty folder of its own.
class CaseFolders
{
public:
    // A new folder: "case1", "case2", ...
    QString next()
    {
        const QString path = m_dir.filePath(QStringLiteral("case%1").arg(++m_counter));
        QDir().mkpath(path);
        return path;
    }

    // A path in the temporary folder that no case uses.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    int m_counter = 0;
};
