#pragma once

#include "common/DataRoot.h"
#include "common/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace xlsx {
class Workbook;
}

// The last cargoes printout: one worksheet "Cargo Hisory" listing every cargo
// tank's newest three cargoes, with a box for the method of cleaning.
namespace history {

struct LastCargoesPrint
{
    QString shipName;         // as printed in the title (Particulars.rnd)
    QString voyageName;       // the voyage last loaded or saved; may be empty
    QDateTime printed;        // shown as dd/mm/yyyy
    QList<QStringList> lines; // per tank: name and up to three cargoes, newest first
    QString logo;             // a PNG; a missing file means no logo
};

// "{ship} - Last Cargoes.xlsx"
QString lastCargoesFileName(const QString& ship);

// Fills `book` with the worksheet.
void buildLastCargoes(xlsx::Workbook& book, const LastCargoesPrint& print);

// Reads the ship's name from the ship's Particulars.rnd and writes the
// workbook into Data, replacing an older one only once the new one is
// complete. Gives the path written; the error names the file and the reason.
Result<QString> printLastCargoes(const DataRoot& paths, const QString& ship, const QString& voyageName,
                                 const QList<QStringList>& lines, const QDateTime& printed);

} // namespace history
