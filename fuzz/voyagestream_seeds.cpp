// Writes a few voyage files made by the voyage writer into a folder, as the
// seed corpus of the voyage stream fuzzer.
//
//   voyagestream_seeds FOLDER

#include "core/voyage/VoyageStream.h"

#include <QDir>

#include <cstdio>

namespace {

ProductRow product(const QString& name)
{
    ProductRow row;
    row.product = name;
    row.tons = QStringLiteral("1000");
    row.actual_density = QStringLiteral("0.85");
    row.volume = QStringLiteral("1175.0");
    row.temperature = QStringLiteral("15");
    row.load_port = QStringLiteral("Rotterdam");
    row.disch_port = QStringLiteral("Antwerp");
    row.imo = QStringLiteral("2");
    row.un = QStringLiteral("1203");
    row.marpol = QStringLiteral("Y");
    row.density15 = QStringLiteral("0.85");
    return row;
}

ProductRow stowed(const QString& name, const QStringList& tanks, const Colour& colour)
{
    ProductRow row = product(name);
    row.tons = 2000.5;
    row.volume = 2599.9;
    row.temperature = 0.0;
    for (int i = 0; i < tanks.size(); ++i)
        row.tank_volumes << 500.0 + 12.25 * i;
    row.tanks = tanks;
    row.slack = QStringLiteral("120.4");
    row.slack_tanks = tanks.mid(0, 1);
    row.not_in_tanks = QStringList{QStringLiteral("6P"), QStringLiteral("6S")};
    row.colour = colour;
    row.clause = QStringLiteral("Ö 港");
    row.bl = QStringLiteral("1999.8");
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: voyagestream_seeds FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    VoyageTable big{stowed(QStringLiteral("Gasoil"), {}, Colour{100, 150, 200})};
    for (int i = 0; i < 1100; ++i)
        big[0].tank_volumes << i * 0.5;
    for (int i = 0; i < 300; ++i)
        big[0].tanks << QStringLiteral("T%1").arg(i);
    big << product(QString());

    const QList<std::pair<QString, VoyageTable>> seeds{
        {QStringLiteral("empty.stw"), {}},
        {QStringLiteral("one.stw"), {product(QStringLiteral("Methanol"))}},
        {QStringLiteral("stowed.stw"),
         {stowed(QStringLiteral("Methanol"), {QStringLiteral("1P"), QStringLiteral("1S")},
                 Colour{120, 200, 101}),
          product(QStringLiteral("Xylene")),
          stowed(QStringLiteral("Styrene"),
                 {QStringLiteral("3P"), QStringLiteral("3S"), QStringLiteral("4C")}, Colour{255, 100, 180})}},
        {QStringLiteral("big.stw"), big},
        {QStringLiteral("bom.stw"),
         {stowed(QChar(0xFEFF) + QStringLiteral("Methanol"), {QChar(0xFEFF) + QStringLiteral("1P")},
                 Colour{120, 200, 101})}},
    };
    for (const auto& [name, table] : seeds) {
        const Status written = writeVoyageFile(folder.filePath(name), table);
        if (!written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error()));
            return 1;
        }
    }
    return 0;
}
