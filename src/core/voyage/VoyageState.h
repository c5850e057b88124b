#pragma once

#include "core/shipdata/ShipLayout.h"
#include "core/voyage/ProductRow.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The voyage state shared by all windows. The application object owns one
// and hands it to the windows that read or write it. The tank lists of the
// current ship (tanks1, stuff, grouped) are part of it.
struct VoyageState : shipdata::TankLists
{
    VoyageTable table;    // the voyage table
    QStringList rotation; // port rotation: empty, or one entry
    QString savename;     // voyage file last loaded or saved
    double search = 0.0;  // volume of the combination last proposed

    // Results of the last draft and trim calculation.
    QList<double> deplacement; // empty stands for the initial 0
    double phi = 0, LCG = 0, LCF = 0, LCB = 0, DRAFT = 0, deltaTrim = 0;
    double restsummer = 0, restwinter = 0, Tv = 0, Ta = 0;
    QList<double> totalcargo;
    QList<double> totallesballast;

    // Bookkeeping of the trim window (kept on a ship change).
    QStringList tablenames;
    QList<QVariant> counterct;
    QList<QVariant> counterballast;
    // Labels last built by the cargo history or experience factor window.
    QStringList names;

    void resetTrimResults()
    {
        deplacement.clear();
        phi = LCG = LCF = LCB = DRAFT = deltaTrim = 0;
        restsummer = restwinter = Tv = Ta = 0;
        totalcargo.clear();
        totallesballast.clear();
        search = 0.0;
    }
};
