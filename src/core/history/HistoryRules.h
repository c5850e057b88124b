#pragma once

#include "core/history/HistoryStore.h"
#include "core/voyage/ProductRow.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the cargo history window does with its table, as plain data.
//
// The window's table has one row per label (row 0 "Voyage", then the cargo
// tanks in grid order) and 50 columns: column c < 49 shows the stored voyage
// column numbered 50 - c (column 0 XXXXX, column 48 II), column 49 the
// current voyage, not yet stored.
namespace history {

inline constexpr int WindowColumnCount = 50;
inline constexpr int CurrentVoyageColumn = 49;

// The labels of the window's rows: "Voyage", then the tank names.
QStringList rowLabels(const QStringList& tanks);

// The current voyage column: "-" in every row; a row whose label is a tank
// of a product takes the product's name (a later product overwrites an
// earlier one), and then row 0 takes the voyage name.
QStringList currentVoyage(const QStringList& labels, const VoyageTable& table, const QString& voyageName);

// The rows "Add Voyage" stores from the window's cells (each row the 50
// cells of columns 0 to 49): NAME is the label, XXXXX .. II take columns 1
// to 49. Column 0, the oldest slot, drops out; a missing cell counts as "-".
QList<HistoryRow> rowsToAdd(const QStringList& labels, const QList<QStringList>& cells);

// Whether the current voyage column (49) repeats the newest stored voyage
// (48) in every row: the same voyage name and the same product in each tank,
// the newest slot not empty. Storing it again would record every cargo twice.
bool repeatsNewest(const QList<QStringList>& cells);

// One line of the last cargoes printout per tank: the tank name, then its
// newest three cargoes. `cells` holds each tank row's columns 0 to 48 and
// `checked` the 49 check boxes of row 0; the checked columns are taken
// newest (48) first, "-" entries left out.
QList<QStringList> lastCargoLines(const QStringList& tanks, const QList<QStringList>& cells,
                                  const QList<bool>& checked);

} // namespace history
