#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the voyage file does not hold, kept in a small JSON file beside it
// ("<voyage>.stw.json", {"rotation": "<text>"}), so that the voyage file keeps
// its format and older voyages load as before. Written atomically with the
// voyage, read when it is loaded, deleted with it. The file lists never show
// it: its name does not end in ".stw".
namespace voyageside {

// The side file of the voyage file `voyageFile`.
QString path(const QString& voyageFile);

// The port rotation kept beside `voyageFile`: nothing when there is no side
// file (or it holds no rotation). A side file that cannot be read is an error
// naming it.
[[nodiscard]] Result<std::optional<QString>> readRotation(const QString& voyageFile);

// Keeps `rotation` (empty, or one entry) beside `voyageFile`; without a
// rotation any side file is deleted, so an older one cannot come back.
[[nodiscard]] Status writeRotation(const QString& voyageFile, const QStringList& rotation);

// Deletes the side file of `voyageFile`, if there is one.
[[nodiscard]] Status remove(const QString& voyageFile);

} // namespace voyageside
