#pragma once

// Helpers of the fuzz targets: a folder of the process's own for the files a
// target writes, writing an input as a file, and stopping on a finding.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// Removed when the process ends normally; libFuzzer's own exit on a finding
// leaves it for a look.
inline QString workFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brinewell-fuzz-XXXXXX"));
    return dir.path();
}

// The bytes as the whole file, with no journal of an earlier input beside it.
inline void writeFile(const QString& path, const char* data, qsizetype size)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes.constData(), bytes.size());
}

// A broken promise: says which and stops, so that libFuzzer keeps the input.
[[noreturn]] inline void finding(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "finding: %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qPrintable(detail));
    std::abort();
}

} // namespace fuzzsupport
