#pragma once

#include "common/Result.h"
#include "core/experience/ExperienceStore.h"
#include "core/voyage/ProductRow.h"

#include <QList>
#include <QString>

// The arithmetic of the experience factor: the ratio of the ship's figure to
// the bill-of-lading figure of one product (VLR), and the vessel experience
// factor (VEF) over the records whose ratio lies within 0.3 % of the overall
// ratio.
namespace experience {

// ship / bl, both read as decimal numbers, rounded to 5 decimals (exact
// ties to even). The error says which figure is wrong: "the B/L figure "x"
// is not a number", "the B/L figure is zero", "the ship's figure "x" is not a
// number".
Result<double> ratio(const QString& ship, const QString& bl);

// The record for a product of the voyage whose B/L figure was just entered:
// its tonnage is the ship's figure. Fails (with the reason, nothing changed)
// when a figure is not a number or the B/L figure is zero. Otherwise an empty
// F/N number becomes "Null" in the product itself; then a product in no tank
// or in more than MaxTanks tanks fails too.
Result<NewRecord> prepareRecord(ProductRow& product, const QString& voyageName);

// A row of the experience factor window as "Update" reads it: the record's
// rowid and the texts of the B/L and ship's figure columns.
struct WindowRow
{
    qint64 rowid = 0;
    QString bl;
    QString ship;
};

// "Update" goes through the rows from the top and stops at the first row
// whose figures give no ratio: `corrections` are the rows above it (their
// figures as typed and the new ratio in the number text form), `stoppedAt`
// is that row's index (-1 when every row is fine) and `reason` why.
struct UpdatePlan
{
    QList<Correction> corrections;
    int stoppedAt = -1;
    QString reason;
};
UpdatePlan planUpdate(const QList<WindowRow>& rows);

// B/L and ship's figure of one window row, as text.
struct Figures
{
    QString bl;
    QString ship;
};

// The overall ratio R of the window's rows (sum of ship's figures over sum of
// B/L figures) and the band R - 0.3 % R to R + 0.3 % R, each rounded to 5
// decimals.
struct Band
{
    double ratio = 0;
    double lower = 0;
    double upper = 0;
};
Result<Band> band(const QList<Figures>& windowRows);

// The VEF: the sum of the ship's figures over the sum of the B/L figures of
// the stored records whose ratio, read as a number, lies strictly inside the
// band of the window's rows; rounded to 5 decimals. The error says why there
// is none (a window figure that is not a number, no record in the band, ...).
Result<double> vef(const QList<Figures>& windowRows, const QList<PrintRecord>& stored);

} // namespace experience
