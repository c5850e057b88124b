#pragma once

#include "common/Result.h"

#include <QList>
#include <QString>

namespace shipdata {

// One row of the hydrostatic table `Carene` of `Carene.db`: a tabulated
// condition in sea water of density 1.025 t/m3.
struct CareneRow
{
    double sea = 0;   // displacement (t)
    double draft = 0; // draft (m)
    double etm = 0;   // moment to change trim one centimetre (t m/cm)
    double lcb = 0;   // longitudinal centre of buoyancy (m)
    double lcf = 0;   // longitudinal centre of flotation, forward of the aft perpendicular (m)

    bool operator==(const CareneRow&) const = default;
};

// All rows of `Carene`, in stored order. Every one of the five columns must
// hold a number (or a text that reads as one). Fails, naming the file, when
// the file or the table is missing or unreadable, or when a value is not a
// number (the error names the row and the column).
Result<QList<CareneRow>> readCarene(const QString& path);

} // namespace shipdata
