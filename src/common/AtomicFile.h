#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every file the program and its tools write goes through here: the bytes go
// into a temporary file beside the target, which is flushed and renamed over
// the target only when it is complete. A crash, a full disk or a refused
// write therefore leaves either the old file or the new one, never a part.
// The error names the file and the reason.
namespace atomicfile {

// `what` names the kind of file in the error: "The voyage file "…" cannot be
// written: reason."
[[nodiscard]] Status write(const QString& path, const QByteArray& bytes,
                           const QString& what = QStringLiteral("file"));

// Reads `source` whole and writes it to `target` as above.
[[nodiscard]] Status copy(const QString& source, const QString& target,
                          const QString& what = QStringLiteral("file"));

// The temporary files a write left behind when the process was killed in it:
// "<target>.XXXXXX" (six letters or digits) beside a target whose name ends
// in one of `targetSuffixes` (".stw", "Cargoes.db"), last changed before this
// process started, so a write of this process is never touched. Removes them
// from `folder` and returns the names removed; one that cannot be removed is
// left (it is tried again next time).
QStringList removeStaleTemporaries(const QString& folder, const QStringList& targetSuffixes);

// Tests only: called after the temporary file holds all the bytes and before
// it replaces the target, with the target's path. Empty in the program.
using PauseHook = void (*)(const QString& path);
void setPauseHookForTests(PauseHook hook);

// Tests only: replaces the call that makes the temporary file's bytes durable
// before the rename (fdatasync on Linux, fsync on other Unix systems). It
// returns 0 or, failing, -1 with errno set; nullptr restores the system's.
using SyncFunction = int (*)(int fd);
void setSyncForTests(SyncFunction sync);

} // namespace atomicfile
