#pragma once

#include "common/DataRoot.h"
#include "common/Result.h"
#include "core/trim/TrimCalculation.h"
#include "core/voyage/ProductRow.h"

#include <QMap>
#include <QString>

// The condition of a stowage that is not (yet) the voyage's: the loading
// table with the cargo tanks filled as a plan would fill them, through the
// trim calculation itself.
namespace voyageplan {

// One cargo tank's load: volume as loaded (m3) and the density text.
struct CargoFill
{
    QString product;
    double volume = 0;
    QString density;
};
using Stowage = QMap<QString, CargoFill>; // by cargo tank name; a tank not named is empty

// The loading table of the voyage's ship as the trim window builds it, with
// the ship's figures and hydrostatics.
Result<trim::CalcInput> loadInput(const DataRoot& paths, const QString& ship, const VoyageTable& voyage);

// `base` with the cargo tanks as `stowage` says, calculated.
trim::CalcOutput evaluate(const trim::CalcInput& base, const Stowage& stowage);

// The cargo tanks of a voyage table as the loading table fills them: full
// tanks at their stowed volume, each product's slack taken out of its slack
// tanks in equal shares rounded to 0.1.
Stowage stowageOf(const VoyageTable& voyage);

} // namespace voyageplan
