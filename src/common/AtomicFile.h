#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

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
