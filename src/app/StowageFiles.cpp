// Voyage files and the port rotation.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

void Stowageprog::open_file() {}
void Stowageprog::save_file() {}
void Stowageprog::delete_file() {}
void Stowageprog::setRotation() {}
