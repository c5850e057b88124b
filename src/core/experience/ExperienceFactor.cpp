#include "core/experience/ExperienceFactor.h"

#include "common/NumberText.h"

namespace experience {

namespace {

QString notANumber(const QString& what, const QString& text)
{
    return QStringLiteral("the %1 \"%2\" is not a number").arg(what, text);
}

} // namespace

Result<double> ratio(const QString& ship, const QString& bl)
{
    using R = Result<double>;
    const auto b = numtext::toDouble(bl);
    if (!b)
        return R::failure(notANumber(QStringLiteral("B/L figure"), bl));
    const auto s = numtext::toDouble(ship);
    if (!s)
        return R::failure(notANumber(QStringLiteral("ship's figure"), ship));
    if (*b == 0.0)
        return R::failure(QStringLiteral("the B/L figure is zero"));
    return R::success(numtext::round(*s / *b, 5));
}

Result<NewRecord> prepareRecord(ProductRow& product, const QString& voyageName)
{
    using R = Result<NewRecord>;
    const QString ship = fieldText(product.tons);
    const auto vlr = ratio(ship, product.bl);
    if (!vlr)
        return R::failure(vlr.error());
    if (product.fn_nr.isEmpty())
        product.fn_nr = QStringLiteral("Null");
    if (product.tanks.isEmpty())
        return R::failure(QStringLiteral("it is stowed in no tank"));
    if (product.tanks.size() > MaxTanks)
        return R::failure(QStringLiteral("it is stowed in %1 tanks and a record holds at most %2")
                              .arg(product.tanks.size())
                              .arg(MaxTanks));
    NewRecord record;
    record.voyage = voyageName;
    record.fn = product.fn_nr;
    record.product = product.product;
    record.tanks = product.tanks;
    record.bl = product.bl;
    record.ship = ship;
    record.vlr = numtext::fromDouble(*vlr);
    return R::success(record);
}

UpdatePlan planUpdate(const QList<WindowRow>& rows)
{
    UpdatePlan plan;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const WindowRow& row = rows.at(i);
        const auto vlr = ratio(row.ship, row.bl);
        if (!vlr) {
            plan.stoppedAt = int(i);
            plan.reason = vlr.error();
            break;
        }
        plan.corrections << Correction{row.rowid, row.bl, row.ship, numtext::fromDouble(*vlr)};
    }
    return plan;
}

Result<Band> band(const QList<Figures>& windowRows)
{
    using R = Result<Band>;
    double bl = 0;
    double ship = 0;
    for (qsizetype i = 0; i < windowRows.size(); ++i) {
        const Figures& row = windowRows.at(i);
        const auto b = numtext::toDouble(row.bl);
        if (!b)
            return R::failure(notANumber(QStringLiteral("B/L figure"), row.bl) +
                              QStringLiteral(" (row %1 of the window)").arg(i + 1));
        const auto s = numtext::toDouble(row.ship);
        if (!s)
            return R::failure(notANumber(QStringLiteral("ship's figure"), row.ship) +
                              QStringLiteral(" (row %1 of the window)").arg(i + 1));
        bl += *b;
        ship += *s;
    }
    if (bl == 0.0)
        return R::failure(QStringLiteral("the B/L figures of the window add up to zero"));
    Band out;
    out.ratio = numtext::round(ship / bl, 5);
    out.lower = numtext::round(out.ratio - 0.003 * out.ratio, 5);
    out.upper = numtext::round(out.ratio + 0.003 * out.ratio, 5);
    return R::success(out);
}

Result<double> vef(const QList<Figures>& windowRows, const QList<PrintRecord>& stored)
{
    using R = Result<double>;
    const auto limits = band(windowRows);
    if (!limits)
        return R::failure(limits.error());
    double bl = 0;
    double ship = 0;
    for (const PrintRecord& record : stored) {
        const auto vlr = numtext::toDouble(record.vlr);
        if (!vlr || !(*vlr > limits->lower && *vlr < limits->upper))
            continue;
        const auto b = numtext::toDouble(record.bl);
        const auto s = numtext::toDouble(record.ship);
        if (!b || !s)
            return R::failure(
                QStringLiteral("the figures of the stored record of %1 (voyage %2) are not numbers")
                    .arg(record.product, record.voyage));
        bl += *b;
        ship += *s;
    }
    if (bl == 0.0)
        return R::failure(QStringLiteral("no stored record lies inside the band %1 to %2")
                              .arg(numtext::fromDouble(limits->lower), numtext::fromDouble(limits->upper)));
    return R::success(numtext::round(ship / bl, 5));
}

} // namespace experience
