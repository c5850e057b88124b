#include "BoxHull.h"

#include <cmath>

namespace sampleships {

double BoxHull::displacement(double draft) const
{
    return density * length * breadth * draft;
}

double BoxHull::meanDraft(double weight) const
{
    return weight / (density * length * breadth);
}

double BoxHull::etm() const
{
    return density * breadth * length * length / 1200.0;
}

QList<CareneRow> BoxHull::table(double fromDraft, double toDraft, double step) const
{
    QList<CareneRow> rows;
    const int count = static_cast<int>(std::lround((toDraft - fromDraft) / step));
    for (int i = 0; i <= count; ++i) {
        const double draft = fromDraft + i * step;
        rows.append({displacement(draft), draft, etm(), length / 2, length / 2});
    }
    return rows;
}

BoxHull::Drafts BoxHull::drafts(double weight, double lcg) const
{
    const double t = meanDraft(weight);
    const double trim = 12.0 * t * (length / 2 - lcg) / length;
    return {t - trim / 2, t + trim / 2, trim};
}

} // namespace sampleships
