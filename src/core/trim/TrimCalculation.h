#pragma once

#include "core/shipdata/Carene.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The draft and trim calculation: from the loading table's texts, the
// hydrostatic table and the ship's figures to displacement, centre of
// gravity, list, drafts, trim and free deadweight.
namespace trim {

// The loading table columns the calculation reads and writes.
enum Column
{
    ProductColumn = 0,
    VolumeColumn = 1,
    SgColumn = 2,
    WeightColumn = 3,
    LcgColumn = 4,
    MomLcgColumn = 5,
    TcgColumn = 6,
    MomTcgColumn = 7,
    ColumnCount = 8
};

// One loading-table row as the calculation sees it.
struct CalcRow
{
    QString name;    // row header (for messages)
    QString group;   // the row's group as built: its weight summary row ('' for cargo tanks)
    QString product; // column 0: the group, or the product in a cargo tank
    QString volume;  // column 1
    QString sg;      // column 2
    QString lcg;     // column 4
    QString tcg;     // column 6
    // What the previous calculation wrote into columns 3, 5 and 7; nothing
    // where it never wrote.
    std::optional<QString> weight, momLcg, momTcg;
};

// Ship figures of `Particulars.rnd`.
struct ShipFigures
{
    double length = 0;        // LL (m)
    double summer = 0;        // summer deadweight (t)
    double winter = 0;        // winter deadweight (t)
    double miscDeduction = 0; // taken off the CBM and WGT of the group 'Misc'
};

struct CalcInput
{
    QList<CalcRow> rows;
    QStringList groups;     // the weight summary's rows, in order
    int cargoTankCount = 0; // names of the tank grid: the first rows are the cargo tanks
    double density = 1.025; // sea water (t/m3)
    QList<shipdata::CareneRow> carene;
    ShipFigures ship;
};

// What one row's calculation leaves in columns 3, 5 and 7. A column the
// calculation could not compute keeps the previous text.
struct RowResult
{
    std::optional<QString> weight, momLcg, momTcg;
};

// A cell that does not read as a number: the row keeps its previous figures
// from that cell on.
struct CellProblem
{
    int row = 0;
    QString name;   // row header
    int column = 0; // VolumeColumn, SgColumn, LcgColumn or TcgColumn
    QString text;
};

// A row of the weight summary.
struct GroupTotal
{
    QString name;
    std::optional<double> cbm; // nothing: a group without rows keeps what it showed
    std::optional<double> wgt;
};

// The ship's condition.
struct Condition
{
    QList<double> deplacement;     // the row weights, in row order
    double displacement = 0;       // W, their sum (t)
    double LCG = 0;                // m, 2 decimals
    double TCG = 0;                // m, 2 decimals
    double phi = 0;                // list (degrees), 1 decimal
    double DRAFT = 0;              // m, at the centre of flotation, for the density
    double ETM = 0;                // t m/cm
    double LCB = 0;                // m
    double LCF = 0;                // m
    double deltaTrim = 0;          // cm, positive by the stern
    double Tv = 0;                 // draft forward (m)
    double Ta = 0;                 // draft aft (m)
    QList<double> totalcargo;      // weights of the cargo tank rows
    QList<double> totallesballast; // group weights other than 'Ballast'
    double restsummer = 0;         // t
    double restwinter = 0;         // t
};

// Why a calculation could not reach the drafts and trim.
enum class Failure
{
    None,
    NoDisplacement, // W is zero: no weight in the loading table
    OutsideTable,   // no hydrostatic row strictly below or strictly above W
    Hydrostatics,   // the table gives no usable moment to change trim
    ShipLength,     // the ship's length is not above zero
    BeyondAnyNumber // the weights or moments add up beyond any number
};

struct CalcOutput
{
    QList<RowResult> rows;
    QList<CellProblem> problems;
    QList<GroupTotal> groups;
    // Nothing when the condition cannot be formed; `failureKind` then says
    // why, with the figures that show it.
    std::optional<Condition> condition;
    Failure failureKind = Failure::None;
    double failedDisplacement = 0; // W (t) as summed
    // The displacements the hydrostatic table covers (lowest, highest);
    // nothing when it holds no rows.
    std::optional<std::pair<double, double>> tableRange;
    double failedEtm = 0;    // the moment to change trim the table gave (Hydrostatics)
    double failedLength = 0; // the ship's length (ShipLength)
};

// The calculation. Weights, moments and group totals are rounded to 0.1,
// the centres of gravity to 0.01 and the list to 0.1 (exactly, ties to
// even); drafts and trim are left unrounded.
CalcOutput calculate(const CalcInput& input);

// The sums the particulars panel and the workbook show (the totals of the
// row and cargo weights in row order, as the calculation forms them).
double sum(const QList<double>& values);

// Label and value text of the results, as the particulars panel and the
// trim workbook show them (without units).
struct ResultLine
{
    QString label;
    QString value;
};
// The twelve lines of the workbook: ∆Sea to Extra Winter (no ETM).
QList<ResultLine> resultLines(const Condition& condition);

// The particulars panel, line by line.
QStringList panelLines(const Condition& condition, double density);

// The number text of a value rounded to `decimals`.
QString rounded(double value, int decimals);

} // namespace trim
