// brinewell-combinations <ship folder> [--max-tanks N]: see ShipCommands.h.

#include "ShipCommands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
    return shiptools::combinationsCommand(app.arguments().mid(1), out, err);
}
