// brinewell-sampleships <data-root> [--if-no-ships]
//
// Writes the prepared sample ships into <data-root>/Data/<ship>. A ship whose
// folder exists is left alone, so the command is safe on a data root in use.
// With --if-no-ships nothing is written when the data root lists any ship.

#include "SampleShips.h"
#include "common/DataRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stream);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifNoShips = args.removeAll(QStringLiteral("--if-no-ships")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        print(stderr, QStringLiteral("usage: brinewell-sampleships <data-root> [--if-no-ships]"));
        return 2;
    }
    const QString root = QDir(args.first()).absolutePath();
    if (ifNoShips) {
        const QStringList ships = DataRoot(root).ships();
        if (!ships.isEmpty()) {
            print(stdout, QStringLiteral("%1 already holds ships (%2); nothing written")
                              .arg(QDir::toNativeSeparators(root), ships.join(QStringLiteral(", "))));
            return 0;
        }
    }
    const auto report = sampleships::writeSampleShips(root);
    if (!report) {
        print(stderr, QStringLiteral("brinewell-sampleships: ") + report.error());
        return 1;
    }
    for (const QString& ship : report->written)
        print(stdout, QStringLiteral("written: %1").arg(ship));
    for (const QString& ship : report->kept)
        print(stdout, QStringLiteral("kept (folder exists): %1").arg(ship));
    return 0;
}
