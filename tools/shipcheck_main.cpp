// brinewell-shipcheck <ship folder>: see ShipCommands.h.

#include "ShipCommands.h"

int main(int argc, char** argv)
{
    return shiptools::runCommand(argc, argv, shiptools::shipCheckCommand);
}
