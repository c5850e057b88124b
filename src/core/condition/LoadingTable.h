#pragma once

#include "core/shipdata/Tankdata.h"
#include "core/voyage/ProductRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The loading table of the trim window: every weight on board, one row per
// listed row of the ship's `tankdata`, built as texts the way the window
// shows them.
namespace condition {

// One row of the loading table as built: the texts of the columns the
// ship's data and the voyage give (the weights and moments are the
// calculation's).
struct LoadingRow
{
    QString name;    // row header: TANKNAME
    QString group;   // the row's group from tankdata: '' cargo tank, 'Ballast', 'Misc', ...
    QString product; // column 0: the group, or the name of the voyage's product in a cargo tank
    QString volume;  // column 1 (m3)
    QString sg;      // column 2 (t/m3)
    QString lcg;     // column 4 (m)
    QString tcg;     // column 6 (m)

    bool operator==(const LoadingRow&) const = default;
};

struct LoadingTable
{
    QList<LoadingRow> rows;
    QStringList groups;  // the weight summary's rows: distinct non-empty groups in row order
    int cargoRows = 0;   // rows of empty group (the cargo tanks)
    int ballastRows = 0; // rows of group 'Ballast'
    // Products whose slack is no number: it was not taken out (name, slack text).
    QList<std::pair<QString, QString>> unreadableSlack;
    // Products with slack and no slack tank: the slack came out of their
    // last tank.
    struct SlackTaken
    {
        QString product;
        double slack = 0; // m3
        QString tank;
        bool operator==(const SlackTaken&) const = default;
    };
    QList<SlackTaken> slackFromLastTank;

    // The first row the bunker figures fill: after the cargo and ballast tanks.
    int firstBunkerRow() const { return cargoRows + ballastRows; }
};

// Builds the loading table of a ship from its `tankdata` rows (stored order)
// and the voyage:
// - one row per tankdata row with a HUNDRED value and a name, headed by the name;
// - every volume "0.0", except 'Fixed Stores' and 'Empty Ship', which take
//   their HUNDRED;
// - the group, SG, LCG and TCG texts of the i-th tankdata row go into the
//   i-th loading row (the prepared data keeps the listed rows first);
// - the voyage's products put into their tanks (name, tank volume and
//   density; the last product listing a tank wins);
// - each product's slack taken out of its slack tanks in equal shares,
//   each share rounded to 0.1; a product with slack and no slack tank
//   gives it up from the last tank it lists (its tanks would otherwise
//   count as full and overstate the cargo).
LoadingTable buildLoadingTable(const QList<shipdata::TankdataRow>& tankdata, const VoyageTable& voyage);

// The volume text of a full tank: HUNDRED of the last tankdata row of that
// name; nothing when there is none or its HUNDRED is empty.
std::optional<QString> fullVolumeText(const QList<shipdata::TankdataRow>& tankdata, const QString& name);

} // namespace condition
