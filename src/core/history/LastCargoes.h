#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace history {

// The cargoes of every tank's first row in the table HISTORY of a ship's
// History.db, oldest first, without the newest column `I`. The file is
// opened read-only; a missing file or table gives an empty map.
QMap<QString, QStringList> readCargoColumns(const QString& historyDb);

// "Last 3 Cargoes: \n" and the newest three real cargoes (entries "-" are
// left out), newest first, joined by ", ", without "[", "]" and "'".
QString lastCargoesTip(const QStringList& cargoesOldestFirst);

// lastCargoesTip of every tank that has a row in the ship's History.db.
QMap<QString, QString> lastCargoesTips(const QString& historyDb);

} // namespace history
