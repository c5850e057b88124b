/*
 * Works out a ship's floating condition from the weights in its table rows and formats the result.
 * `calculate` goes in stages: weights and moments per row, group totals, centre of gravity and
 * list, hydrostatics interpolated from the table, then trim, drafts and free deadweight. Later
 * stages divide by figures of earlier ones, so each stage is checked before the next and the first
 * failure ends the run with its kind. `resultLines` and `panelLines` round only for display.
 */
#include "core/trim/TrimCalculation.h"

#include "common/NumberText.h"

#include <cmath>
#include <numbers>

namespace trim {

namespace {

const QString Ballast = QStringLiteral("Ballast");
const QString Misc = QStringLiteral("Misc");

// Nothing for both a missing text and one that does not read as a number.
std::optional<double> number(const std::optional<QString>& text)
{
    return text ? numtext::toDouble(*text) : std::nullopt;
}

// Columns 3, 5 and 7 of one row. The first cell that does not read as a
// number stops the row: what was written before stays, the rest keeps the
// previous calculation's texts.
RowResult weighRow(const CalcRow& row, int index, QList<CellProblem>& problems)
{
    // Starts from the previous texts, so that an early return leaves the columns not yet reached
    // unchanged.
    RowResult out{row.weight, row.momLcg, row.momTcg};
    const auto problem = [&](int column, const QString& text) {
        problems.append({index, row.name, column, text});
    };
    const auto volume = numtext::toDouble(row.volume);
    if (!volume) {
        problem(VolumeColumn, row.volume);
        return out;
    }
    const auto sg = numtext::toDouble(row.sg);
    if (!sg) {
        problem(SgColumn, row.sg);
        return out;
    }
    // Figures that read can still multiply beyond any number: such a row
    // keeps its previous figures and is reported like an unreadable one.
    const double weight = numtext::round(*volume * *sg, 1);
    if (!std::isfinite(weight)) {
        problem(WeightColumn, QStringLiteral("%1 x %2").arg(row.volume.trimmed(), row.sg.trimmed()));
        return out;
    }
    out.weight = numtext::fromDouble(weight);
    const auto lcg = numtext::toDouble(row.lcg);
    // Uses the weight already rounded to one decimal, so the moment agrees with the weight shown.
    // Volume 123.4 and SG 0.8567 give 105.7; with LCG 10.25 the moment is 1083.4, not 1083.6.
    const double momLcg = lcg ? numtext::round(weight * *lcg, 1) : 0.0;
    // An unreadable LCG and a moment beyond any number end the row alike. The new weight stays,
    // while both moments keep their previous texts.
    if (!lcg || !std::isfinite(momLcg)) {
        problem(LcgColumn, row.lcg);
        return out;
    }
    out.momLcg = numtext::fromDouble(momLcg);
    const auto tcg = numtext::toDouble(row.tcg);
    const double momTcg = tcg ? numtext::round(weight * *tcg, 1) : 0.0;
    if (!tcg || !std::isfinite(momTcg)) {
        problem(TcgColumn, row.tcg);
        return out;
    }
    out.momTcg = numtext::fromDouble(momTcg);
    return out;
}

// The rows with the largest `sea` strictly below W and the smallest strictly
// above it; of rows with the same `sea` the last one stored counts.
struct Bracket
{
    // Both point into the list given to `bracket` and are valid only while that list lives
    // unchanged. Null means no row on that side.
    const shipdata::CareneRow* lower = nullptr;
    const shipdata::CareneRow* upper = nullptr;
};

Bracket bracket(const QList<shipdata::CareneRow>& carene, double w)
{
    Bracket b;
    for (const shipdata::CareneRow& row : carene) {
        // The table need not be sorted. With `sea` 100, 200, 200, 300 and W 250, the `>=` lets the
        // second 200 replace the first, and 300 becomes the upper row.
        if (row.sea < w && (!b.lower || row.sea >= b.lower->sea))
            b.lower = &row;
        if (row.sea > w && (!b.upper || row.sea <= b.upper->sea))
            b.upper = &row;
    }
    return b;
}

std::optional<std::pair<double, double>> tableRange(const QList<shipdata::CareneRow>& carene)
{
    if (carene.isEmpty())
        return std::nullopt;
    double low = carene.first().sea, high = low;
    for (const shipdata::CareneRow& row : carene) {
        low = std::min(low, row.sea);
        high = std::max(high, row.sea);
    }
    return std::pair{low, high};
}

double interpolate(double x1, double y1, double x2, double y2, double x)
{
    // Needs x1 and x2 to differ, which the strict comparisons in `bracket` ensure. From (1000, 5)
    // to (2000, 7), x = 1250 gives 5.5.
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

QString panelLine(const QString& label, const QString& value, const QString& unit)
{
    // Labels are padded to 22 characters so that the colons line up; a longer label is not cut.
    return label.leftJustified(22, QLatin1Char(' ')) + QStringLiteral(": ") + value + QLatin1Char(' ') + unit;
}

} // namespace

double sum(const QList<double>& values)
{
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

QString rounded(double value, int decimals)
{
    return numtext::fromDouble(numtext::round(value, decimals));
}

CalcOutput calculate(const CalcInput& input)
{
    CalcOutput out;
    Condition c;

    // Weights and moments, row by row.
    double momLcg = 0, momTcg = 0;
    // Keeps one entry per row, empty ones included, so that an index here matches the index in
    // `input.rows`.
    QList<std::optional<double>> weights;
    for (qsizetype i = 0; i < input.rows.size(); ++i) {
        const RowResult row = weighRow(input.rows.at(i), static_cast<int>(i), out.problems);
        out.rows.append(row);
        // Reads back the text of the row, so a row that failed still counts with its previous
        // weight if that text is a number.
        const auto weight = number(row.weight);
        weights.append(weight);
        if (weight)
            c.deplacement.append(*weight);
        // A moment that does not read as a number counts as 0, even when the weight of the same
        // row is included.
        momLcg += number(row.momLcg).value_or(0.0);
        momTcg += number(row.momTcg).value_or(0.0);
    }

    // Group totals; the 'Misc' group gives up the ship's deduction.
    for (const QString& group : input.groups) {
        // A group without rows keeps both totals empty, which differs from a total of 0 and leaves
        // it out of the deadweight below.
        GroupTotal total{group, std::nullopt, std::nullopt};
        double cbm = 0, wgt = 0;
        bool any = false;
        for (qsizetype i = 0; i < input.rows.size(); ++i) {
            if (input.rows.at(i).group != group)
                continue;
            any = true;
            cbm += numtext::toDouble(input.rows.at(i).volume).value_or(0.0);
            wgt += weights.at(i).value_or(0.0);
        }
        if (any) {
            total.cbm = numtext::round(cbm, 1);
            total.wgt = numtext::round(wgt, 1);
            // The deduction applies only when the group has rows. A total of 350.0 with a
            // deduction of 50 becomes 300.0, in both columns.
            if (group == Misc) {
                total.cbm = numtext::round(*total.cbm - input.ship.miscDeduction, 1);
                total.wgt = numtext::round(*total.wgt - input.ship.miscDeduction, 1);
            }
        }
        out.groups.append(total);
    }

    // Centre of gravity and list.
    const double w = sum(c.deplacement);
    c.displacement = w;
    // Rows that are finite one by one can still add up to infinity, and infinity would pass the
    // test for a positive displacement.
    if (!std::isfinite(w) || !std::isfinite(momLcg) || !std::isfinite(momTcg)) {
        out.failureKind = Failure::BeyondAnyNumber;
        return out;
    }
    // Written as a negation so that everything but a positive W stops here, before the divisions
    // by W.
    if (!(w > 0)) {
        out.failureKind = Failure::NoDisplacement;
        out.failedDisplacement = w;
        out.tableRange = tableRange(input.carene);
        return out;
    }
    c.LCG = numtext::round(momLcg / w, 2);
    c.TCG = numtext::round(momTcg / w, 2);
    // The list is taken from the rounded TCG: 0.05 gives atan(0.05), or 2.9 degrees.
    c.phi = numtext::round(std::atan((w * c.TCG) / (w * 1.0)) * 180.0 / std::numbers::pi, 1);

    // Hydrostatics at W, the drafts corrected for the density of the water.
    const Bracket b = bracket(input.carene, w);
    // W must lie strictly inside the table: a value equal to its lowest or highest `sea` has no
    // row on one side and fails too.
    if (!b.lower || !b.upper) {
        out.failureKind = Failure::OutsideTable;
        out.failedDisplacement = w;
        out.tableRange = tableRange(input.carene);
        return out;
    }
    const double x1 = b.lower->sea, x2 = b.upper->sea;
    // Lighter water means a deeper draft: at density 1.000 the factor is 1.025 and a draft of 8.00
    // becomes 8.20. At 1.025 nothing changes.
    const double correction = 1.025 / input.density;
    c.DRAFT = interpolate(x1, b.lower->draft * correction, x2, b.upper->draft * correction, w);
    c.ETM = interpolate(x1, b.lower->etm, x2, b.upper->etm, w);
    c.LCB = interpolate(x1, b.lower->lcb, x2, b.upper->lcb, w);
    c.LCF = interpolate(x1, b.lower->lcf, x2, b.upper->lcf, w);
    // ETM divides the trim below, so it must be positive; the negated test catches NaN as well. A
    // density of 0 also ends here, through a draft that is not finite.
    if (!(c.ETM > 0) || !std::isfinite(c.DRAFT) || !std::isfinite(c.LCB) || !std::isfinite(c.LCF)) {
        out.failureKind = Failure::Hydrostatics;
        out.failedDisplacement = w;
        out.failedEtm = c.ETM;
        return out;
    }
    if (!(input.ship.length > 0)) {
        out.failureKind = Failure::ShipLength;
        out.failedDisplacement = w;
        out.failedLength = input.ship.length;
        return out;
    }

    // Cargo and the other weights that count against the deadweight.
    const qsizetype cargo = std::min<qsizetype>(input.cargoTankCount, weights.size());
    for (qsizetype i = 0; i < cargo; ++i) {
        if (weights.at(i))
            c.totalcargo.append(*weights.at(i));
    }
    for (const GroupTotal& total : std::as_const(out.groups)) {
        // Cargo is subtracted separately, so a group in `input.groups` that held cargo rows would
        // count twice against the deadweight.
        if (total.name != Ballast && total.wgt)
            c.totallesballast.append(*total.wgt);
    }

    // Trim, shared out aft and forward of the centre of flotation.
    c.deltaTrim = w * (c.LCB - c.LCG) / c.ETM;
    const double ta = c.deltaTrim * (c.LCF / input.ship.length);
    const double tv = c.deltaTrim - ta;
    c.Tv = c.DRAFT - tv / 100;
    c.Ta = c.DRAFT + ta / 100;

    // Free deadweight: ballast does not count against it.
    c.restsummer = input.ship.summer - sum(c.totalcargo) - sum(c.totallesballast);
    c.restwinter = input.ship.winter - sum(c.totalcargo) - sum(c.totallesballast);

    // Set only here, so the figures of a run that stopped early are not handed out, though its
    // rows and group totals are.
    out.condition = c;
    return out;
}

QList<ResultLine> resultLines(const Condition& c)
{
    // `panelLines` picks these lines by position, so adding or moving one means changing the
    // indexes there.
    return {{QStringLiteral("∆Sea"), rounded(sum(c.deplacement), 1)},
            {QStringLiteral("Total Cargo"), rounded(sum(c.totalcargo), 1)},
            {QStringLiteral("LCB"), rounded(c.LCB, 2)},
            {QStringLiteral("LCF"), rounded(c.LCF, 2)},
            {QStringLiteral("LCG"), rounded(c.LCG, 2)},
            {QStringLiteral("Draft on LCF"), rounded(c.DRAFT, 2)},
            {QStringLiteral("Trim"), rounded(c.deltaTrim / 100, 2)},
            {QStringLiteral("Draft Forward"), rounded(c.Tv, 2)},
            {QStringLiteral("Draft Aft"), rounded(c.Ta, 2)},
            {QStringLiteral("List"), rounded(c.phi, 1)},
            {QStringLiteral("Extra Summer"), rounded(c.restsummer, 1)},
            {QStringLiteral("Extra Winter"), rounded(c.restwinter, 1)}};
}

QStringList panelLines(const Condition& c, double density)
{
    const QString mtr = QStringLiteral("mtr");
    const QString mT = QStringLiteral("mT");
    const QList<ResultLine> r = resultLines(c);
    const auto line = [&](int i, const QString& unit) {
        return panelLine(r.at(i).label, r.at(i).value, unit);
    };
    return {QStringLiteral("Calculated Particulars: %1 t/m3").arg(rounded(density, 4)),
            QStringLiteral("=================================="),
            line(0, mT),
            line(1, mT),
            line(2, mtr),
            line(3, mtr),
            line(4, mtr),
            panelLine(QStringLiteral("ETM"), rounded(c.ETM, 2), QStringLiteral("MT1\"")),
            QStringLiteral(" "),
            line(5, mtr),
            line(6, mtr),
            line(7, mtr),
            line(8, mtr),
            line(9, QStringLiteral("ᵒ")),
            QStringLiteral(" "),
            line(10, mT),
            line(11, QStringLiteral("mt"))};
}

} // namespace trim
