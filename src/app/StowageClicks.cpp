// Manual stowage: placing the selected product by clicking tank cells.
#include "app/Application.h"
#include "app/Stowageprog.h"
#include "planning/TankGrid.h"
#include "ui_Stowage.h"

void Stowageprog::handle_click(const QString& name)
{
    Q_UNUSED(name);
}
