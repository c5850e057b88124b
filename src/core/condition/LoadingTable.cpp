/*
 * Builds the table in passes whose order matters. Rows are listed first, then given their texts by
 * position in tankdata, then counted by group, and only after that filled with the voyage's
 * products by tank name. Slack comes last because it is subtracted from the volume text that the
 * placing of products wrote. Product names go into the product text alone, so an empty group still
 * marks a cargo tank afterwards.
 */
#include "core/condition/LoadingTable.h"

#include "common/NumberText.h"

#include <algorithm>

namespace condition {

namespace {

const QString FixedStores = QStringLiteral("Fixed Stores");
const QString EmptyShip = QStringLiteral("Empty Ship");
const QString Ballast = QStringLiteral("Ballast");

// Digits after the decimal point of a number text ("2950.25" -> 2).
int decimalsOf(const QString& text)
{
    // Counting stops at the first character that is no digit, so "1.5e3" gives 1, and a text
    // without a point gives 0.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype digits = 0;
    for (qsizetype i = point + 1; i < text.size() && text.at(i).isDigit(); ++i)
        ++digits;
    return static_cast<int>(digits);
}

// a - b for two decimal figures, without the binary noise of the
// subtraction: 1585.2 - 33.3 gives 1551.9, never 1551.8999999999999.
double decimalDifference(const QString& aText, double a, double b)
{
    // At least one decimal is kept because the shares taken out are rounded to 0.1: "1585" less
    // 33.3 must give 1551.7, not 1552.
    const int decimals = std::clamp(decimalsOf(aText), 1, 10);
    return numtext::round(a - b, decimals);
}

} // namespace

LoadingTable buildLoadingTable(const QList<shipdata::TankdataRow>& tankdata, const VoyageTable& voyage)
{
    using shipdata::valueText;
    LoadingTable table;

    for (const shipdata::TankdataRow& row : tankdata) {
        if (row.hasHundred() && !row.name.isEmpty()) {
            LoadingRow out;
            out.name = row.name;
            out.volume = QStringLiteral("0.0");
            table.rows.append(out);
        }
    }
    // The per-row values pair with the listed rows by position.
    for (qsizetype i = 0; i < table.rows.size() && i < tankdata.size(); ++i) {
        // Pairing goes by index, not by name. It holds only while the listed rows come first in
        // tankdata; a skipped row among them would shift the texts of the rows after it.
        LoadingRow& out = table.rows[i];
        out.group = valueText(tankdata.at(i).product);
        out.product = out.group;
        out.sg = valueText(tankdata.at(i).sg);
        out.lcg = valueText(tankdata.at(i).lcg);
        out.tcg = valueText(tankdata.at(i).tcg);
    }
    for (const QString& item : {FixedStores, EmptyShip}) {
        // Without a full volume the row keeps its "0.0".
        const auto hundred = fullVolumeText(tankdata, item);
        if (!hundred)
            continue;
        for (LoadingRow& out : table.rows) {
            if (out.name == item)
                out.volume = *hundred;
        }
    }

    // Rows of other groups add to neither count; firstBunkerRow() relies on the two sums.
    for (const LoadingRow& out : std::as_const(table.rows)) {
        if (out.group.isEmpty())
            ++table.cargoRows;
        else if (out.group == Ballast)
            ++table.ballastRows;
        if (!out.group.isEmpty() && !table.groups.contains(out.group))
            table.groups.append(out.group);
    }

    // The voyage: the last product that lists a tank is the one shown.
    for (LoadingRow& out : table.rows) {
        // There is no early exit, so a later product overwrites an earlier one.
        for (const ProductRow& product : voyage) {
            for (qsizetype k = 0; k < product.tanks.size(); ++k) {
                if (product.tanks.at(k) != out.name)
                    continue;
                out.product = product.product;
                // A product may list more tanks than volumes. The row then keeps the volume it
                // had, while name and density still change.
                if (k < product.tank_volumes.size())
                    out.volume = numtext::fromDouble(product.tank_volumes.at(k));
                out.sg = product.actual_density;
            }
        }
    }

    // The slack: equal shares out of the product's slack tanks, or all of it
    // out of the last tank when none is marked.
    const auto takeOut = [](LoadingRow& out, double share) {
        const auto volume = numtext::toDouble(out.volume);
        if (!volume)
            return; // an unreadable volume is the calculation's to report
        // The precision follows the current text, so repeated subtractions keep its number of
        // decimals.
        out.volume = numtext::fromDouble(decimalDifference(out.volume, *volume, share));
    };
    for (const LoadingRow& out : std::as_const(table.rows)) {
        for (const ProductRow& product : voyage) {
            if (!product.slack_tanks.contains(out.name) || numtext::toDouble(product.slack))
                continue;
            // A product with several slack tanks is met once per tank but reported once.
            const bool told = std::any_of(table.unreadableSlack.cbegin(), table.unreadableSlack.cend(),
                                          [&](const auto& p) { return p.first == product.product; });
            if (!told)
                table.unreadableSlack.append({product.product, product.slack});
        }
    }
    for (LoadingRow& out : table.rows) {
        for (const ProductRow& product : voyage) {
            if (!product.slack_tanks.contains(out.name))
                continue;
            const auto slack = numtext::toDouble(product.slack);
            if (!slack)
                continue;
            // The divisor cannot be zero, as the list contains this tank. Rounding each share can
            // leave a remainder: 100 over three tanks takes 33.3 from each, 99.9 in all.
            const double share = numtext::round(*slack / static_cast<double>(product.slack_tanks.size()), 1);
            // A tank named twice gives up two shares, matching its double count in the divisor.
            for (const QString& tank : product.slack_tanks) {
                if (tank == out.name)
                    takeOut(out, share);
            }
        }
    }
    for (const ProductRow& product : voyage) {
        const auto slack = numtext::toDouble(product.slack);
        // The test on the parsed slack must precede its use; zero and negative slack take nothing
        // out.
        if (!product.slack_tanks.isEmpty() || product.tanks.isEmpty() || !slack || !(*slack > 0))
            continue;
        const QString& last = product.tanks.last();
        for (LoadingRow& out : table.rows) {
            // If a later product took over this tank, the row holds that product's volume and is
            // left alone.
            if (out.name != last || out.product != product.product)
                continue;
            takeOut(out, numtext::round(*slack, 1));
            table.slackFromLastTank.append({product.product, numtext::round(*slack, 1), last});
            break;
        }
    }
    return table;
}

std::optional<QString> fullVolumeText(const QList<shipdata::TankdataRow>& tankdata, const QString& name)
{
    // Searching from the end makes the last row of a repeated name decide, even when its HUNDRED
    // is empty and an earlier row has one.
    for (qsizetype i = tankdata.size() - 1; i >= 0; --i) {
        const shipdata::TankdataRow& row = tankdata.at(i);
        if (row.name != name)
            continue;
        if (!row.hasHundred())
            return std::nullopt;
        return shipdata::valueText(row.hundred);
    }
    return std::nullopt;
}

} // namespace condition
