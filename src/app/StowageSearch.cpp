// The semi-automatic search through the ship's precomputed tank combinations.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

void Stowageprog::startsearch() {}
void Stowageprog::plussearch() {}
void Stowageprog::minsearch() {}
void Stowageprog::stopsearch() {}
