#pragma once

#include "common/DataRoot.h"
#include "common/Result.h"
#include "planning/GridModel.h"
#include "planning/ProductRow.h"
#include "xlsx/Workbook.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct VoyageState;

// The stowage plan printout: one worksheet "Brinewell" with the cargo tanks
// drawn as coloured boxes laid out like the tank grid, and beside them the
// title, the port rotation, the product table, the products' clauses, the
// deadweight figures, the drafts and an empty remarks box.
//
// The sheet has seven layouts, chosen from the shape of the tank grid: a grid
// of three columns is printed single file; a grid of five columns three,
// four or two abreast (by which of the columns 2, 1, 0 of its top row holds a
// tank, tried in that order), in landscape up to nine grid rows and in
// portrait from ten.
namespace reports {

enum class PlanLayout
{
    SingleFile,
    ThreeAbreastLandscape,
    FourAbreastLandscape,
    TwoAbreastLandscape,
    ThreeAbreastPortrait,
    FourAbreastPortrait,
    TwoAbreastPortrait,
};

// "single-file", "three-abreast, landscape", ...
QString layoutName(PlanLayout layout);
xlsx::Orientation orientation(PlanLayout layout);

// What the choice of layout looks at: one more than the largest column and
// row index holding a tank, and which columns of grid row 0 hold one.
struct GridShape
{
    int columns = 0;
    int rows = 0;
    std::array<bool, 5> topRow{};

    static GridShape of(const QList<GridModel::Tank>& tanks);
};

// The layout of a grid of this shape; the error says why none fits.
Result<PlanLayout> chooseLayout(const GridShape& shape);

// Where the box of each tank goes (its top left corner), in the order of
// `names` (the grid's order, row by row); nothing for a tank the layout does
// not draw. Single file: C3, C7, C11, ... Otherwise every port tank starts a
// new box row four sheet rows below the last (the first at row 2), and the
// other tanks go on the current box row in their column; a drawn tank that
// comes before the first port tank (a centre tank alone in the top row) goes
// on the first box row.
QList<std::optional<xlsx::CellRef>> tankBoxCells(PlanLayout layout, const QStringList& names);

// One tank as the grid shows it.
struct PlanTank
{
    QString name;
    QStringList lines; // the cell's lines, first to last
    Colour colour{255, 255, 255};
};

// Everything the sheet shows, as plain values.
struct StowagePlanPrint
{
    PlanLayout layout = PlanLayout::SingleFile;
    QList<PlanTank> tanks;    // in the grid's order
    double fillPercent = 0.0; // the fill percentage of the main window
    QString shipName;         // as printed in the title (Particulars.rnd)
    QString summerDeadweight; // exactly as written in Particulars.rnd
    QString winterDeadweight;
    QString voyageName; // the voyage last loaded or saved; may be empty
    QString rotation;   // the rotation text; may be empty
    VoyageTable products;
    // Results of the last draft and trim calculation.
    QList<double> totalcargo;
    QList<double> totallesballast;
    double restsummer = 0.0;
    double restwinter = 0.0;
    double Tv = 0.0;
    double Ta = 0.0;
    QDateTime printed; // shown as dd/mm/yyyy
    QString logo;      // a PNG; a missing file means no logo
};

// "{ship} - Stowage Plan.xlsx"
QString stowagePlanFileName(const QString& ship);

// The text of a calculated figure: rounded exactly to `decimals` places, in
// number text ("6.88", "0.0"). A sum of no figures is the whole number 0.
QString figureText(double value, int decimals);
QString sumText(const QList<double>& values, int decimals);

// Fills `book` with the worksheet.
void buildStowagePlan(xlsx::Workbook& book, const StowagePlanPrint& print);

// Chooses the layout from the grid, reads the ship's name and deadweights
// from the ship's Particulars.rnd and writes the plan into Data, replacing an
// older plan only once the new one is complete. Gives the path written; the
// error says what went wrong (the grid's shape, or the file and the reason),
// and then nothing was written.
Result<QString> printStowagePlan(const DataRoot& paths, const QString& ship, const GridModel& grid,
                                 const VoyageState& voyage, double fillPercent, const QDateTime& printed);

} // namespace reports
