#include "core/voyageplan/ConditionBridge.h"

#include "common/NumberText.h"
#include "core/printout/Printout.h"
#include "core/shipdata/Carene.h"
#include "core/shipdata/Particulars.h"
#include "core/shipdata/Tankdata.h"
#include "core/trim/LoadingTable.h"

namespace voyageplan {

Result<trim::CalcInput> loadInput(const DataRoot& paths, const QString& ship, const VoyageTable& voyage)
{
    using R = Result<trim::CalcInput>;
    const auto tankdata = shipdata::readTankdataRows(paths.shipFile(ship, QStringLiteral("Tankdata.db")));
    if (!tankdata)
        return R::failure(tankdata.error());
    const auto particulars = reports::readParticulars(paths, ship);
    if (!particulars)
        return R::failure(particulars.error());
    trim::CalcInput input;
    for (const auto& [field, target] :
         {std::pair{int(shipdata::Particulars::Length), &input.ship.length},
          std::pair{int(shipdata::Particulars::SummerDeadweight), &input.ship.summer},
          std::pair{int(shipdata::Particulars::WinterDeadweight), &input.ship.winter},
          std::pair{int(shipdata::Particulars::MiscDeduction), &input.ship.miscDeduction}}) {
        const auto value = particulars->number(field);
        if (!value)
            return R::failure(value.error());
        *target = *value;
    }
    auto carene = shipdata::readCarene(paths.shipFile(ship, QStringLiteral("Carene.db")));
    if (!carene)
        return R::failure(carene.error());
    input.carene = std::move(*carene);

    const trim::LoadingTable table = trim::buildLoadingTable(*tankdata, voyage);
    input.groups = table.groups;
    input.cargoTankCount = table.cargoRows;
    for (const trim::LoadingRow& row : table.rows) {
        trim::CalcRow out;
        out.name = row.name;
        out.group = row.group;
        out.volume = row.volume;
        out.sg = row.sg;
        out.lcg = row.lcg;
        out.tcg = row.tcg;
        input.rows.append(out);
    }
    return R::success(std::move(input));
}

trim::CalcOutput evaluate(const trim::CalcInput& base, const Stowage& stowage)
{
    trim::CalcInput input = base;
    for (int i = 0; i < input.rows.size() && i < input.cargoTankCount; ++i) {
        trim::CalcRow& row = input.rows[i];
        row.weight.reset();
        row.momLcg.reset();
        row.momTcg.reset();
        const auto fill = stowage.constFind(row.name);
        if (fill == stowage.cend()) {
            row.volume = QStringLiteral("0.0");
            continue;
        }
        row.volume = numtext::fromDouble(fill->volume);
        row.sg = fill->density;
    }
    return trim::calculate(input);
}

Stowage stowageOf(const VoyageTable& voyage)
{
    Stowage out;
    for (const ProductRow& product : voyage) {
        for (qsizetype k = 0; k < product.tanks.size(); ++k)
            out.insert(product.tanks.at(k),
                       {product.product, product.tank_volumes.value(k), product.actual_density});
    }
    for (const ProductRow& product : voyage) {
        const auto slack = numtext::toDouble(product.slack);
        if (!slack || product.slack_tanks.isEmpty())
            continue;
        const double share = numtext::round(*slack / double(product.slack_tanks.size()), 1);
        for (const QString& tank : product.slack_tanks) {
            auto it = out.find(tank);
            if (it != out.end() && it->product == product.product)
                it->volume = numtext::round(it->volume - share, 1);
        }
    }
    return out;
}

} // namespace voyageplan
