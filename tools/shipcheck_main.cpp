// brinewell-shipcheck <ship folder>: see ShipCommands.h.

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
    return shiptools::shipCheckCommand(app.arguments().mid(1), out, err);
}
