#pragma once

// A box-shaped hull: a rectangular barge whose hydrostatics follow from
// closed-form formulas. Its hydrostatic table is exact at every draft and
// linear in the displacement, and for a loading with a known centre of
// gravity the drafts fore and aft are known in closed form, so it checks
// the draft and trim calculation against geometry rather than against
// itself.

#include "SampleShips.h"

namespace sampleships {

struct BoxHull
{
    double length = 100.0;  // m
    double breadth = 20.0;  // m
    double density = 1.025; // sea water of the table (t/m3)

    // Displacement at an even-keel draft: density x L x B x T.
    double displacement(double draft) const;
    // Even-keel draft of a displacement.
    double meanDraft(double displacement) const;
    // Moment to change trim one centimetre, from the waterplane's
    // longitudinal second moment B L^3 / 12 (BML taken for GML): the same at
    // every draft, density B L^2 / 1200.
    double etm() const;

    // The hydrostatic table from `fromDraft` to `toDraft` in steps of `step`:
    // sea = displacement, etm as above, lcb = lcf = L / 2 (the box is
    // symmetric fore and aft).
    QList<CareneRow> table(double fromDraft, double toDraft, double step) const;

    struct Drafts
    {
        double fore = 0;
        double aft = 0;
        double trim = 0; // aft - fore (m)
    };
    // The waterline of the box loaded to `displacement` with its centre of
    // gravity `lcg` metres forward of the aft end: the trimmed box's
    // submerged volume is a trapezoid whose centroid lies
    // trim x L / (12 T) aft of midships, and it floats where that centroid
    // is under the centre of gravity: trim = 12 T (L / 2 - lcg) / L, the
    // drafts T + trim / 2 aft and T - trim / 2 forward.
    Drafts drafts(double displacement, double lcg) const;
};

} // namespace sampleships
