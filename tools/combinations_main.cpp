// brinewell-combinations <ship folder> [--max-tanks N]: see ShipCommands.h.

#include "ShipCommands.h"

int main(int argc, char** argv)
{
    return shiptools::runCommand(argc, argv, shiptools::combinationsCommand);
}
