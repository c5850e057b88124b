/*
 * Stops the process at a chosen occurrence of a chosen moment in saving a file, so that a test can
 * kill it there. install() records the path suffix and the occurrence, then hooks one of three
 * places: the atomic writer's rename, SQLite's commit hook, or a VFS wrapped around the system's.
 * Each hook reports to reached(), which counts matching arrivals and, at the wanted one, prints a
 * line and never returns. Databases have to be opened after install(), since both SQLite hooks
 * take effect as a connection opens.
 */
#include "PausePoints.h"

#include "common/AtomicFile.h"

#include <QDir>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace pausepoints {

namespace {

QByteArray g_suffix; // native path ending, UTF-8
int g_occurrence = 1;
int g_reached = 0;

// A null path, which SQLite passes for temporary files, matches nothing.
bool matches(const char* path)
{
    return path && QByteArray(path).endsWith(g_suffix);
}

// Tells the test where the process stands and waits for the kill.
[[noreturn]] void pauseHere(const char* point, const char* path)
{
    std::printf("PAUSED %s %s\n", point, path);
    // Output to a pipe is buffered; without the flush the test would wait for a line that never
    // arrives.
    std::fflush(stdout);
    // pause() returns once a signal handler has run, hence the loop.
    for (;;)
        ::pause();
}

void reached(const char* point, const char* path)
{
    // The path is tested first, so other files don't use up the count. With an occurrence of 3,
    // two matching arrivals pass and the third stops.
    if (matches(path) && ++g_reached == g_occurrence)
        pauseHere(point, path);
}

// ---- rename: the atomic writer's hook

void beforeRename(const QString& path)
{
    reached("rename", QDir::toNativeSeparators(path).toUtf8().constData());
}

// ---- commit: a commit hook on every connection

int beforeCommit(void* connection)
{
    // SQLite runs this hook before the commit takes effect, so a kill here leaves the transaction
    // uncommitted.
    auto* db = static_cast<sqlite3*>(connection);
    // Reading statements end their transactions through here too.
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
        reached("commit", sqlite3_db_filename(db, "main"));
    return 0; // go on with the commit
}

int onConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // The connection is also the hook's argument, because SQLite hands the hook nothing else.
    sqlite3_commit_hook(db, beforeCommit, db);
    return SQLITE_OK;
}

// ---- pages: a VFS over the system's that watches writes into database files

struct WatchedFile
{
    // Has to stay first: SQLite sees only this base, and the methods cast its pointer back to
    // WatchedFile.
    sqlite3_file base;
    sqlite3_file* real; // the system VFS's file, right after this struct
    const char* path;   // valid while the file is open (SQLite's rule)
    bool watched;       // a main database file whose path matches
    // Last lock level the system VFS granted; xWrite reads it.
    int lock;
};

sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<WatchedFile*>(f)->real;
}

int xClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // The write goes through before the pause, so a kill at occurrence 2 leaves two watched writes
    // handed to the system.
    const int rc = real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    const auto* w = reinterpret_cast<WatchedFile*>(f);
    // Only COMMIT (and a rollback) writes the database file, holding the
    // exclusive lock.
    if (rc == SQLITE_OK && w->watched && w->lock == SQLITE_LOCK_EXCLUSIVE)
        reached("pages", w->path);
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    const int rc = real(f)->pMethods->xLock(real(f), level);
    // A refused lock leaves the recorded level as it was.
    if (rc == SQLITE_OK)
        reinterpret_cast<WatchedFile*>(f)->lock = level;
    return rc;
}
int xUnlock(sqlite3_file* f, int level)
{
    // Here level is the one to drop to, not the one given up.
    const int rc = real(f)->pMethods->xUnlock(real(f), level);
    if (rc == SQLITE_OK)
        reinterpret_cast<WatchedFile*>(f)->lock = level;
    return rc;
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

int xOpen(sqlite3_vfs*, const char* path, sqlite3_file* file, int flags, int* outFlags)
{
    auto* w = reinterpret_cast<WatchedFile*>(file);
    // SQLite allocates szOsFile bytes per file, which installVfs() sizes for both structs, so the
    // system's file fits right behind this one.
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->path = path;
    w->watched = (flags & SQLITE_OPEN_MAIN_DB) != 0 && matches(path);
    w->lock = SQLITE_LOCK_NONE;
    const int rc = g_system->xOpen(g_system, path, w->real, flags, outFlags);
    // SQLite closes the file whenever methods are set, even after a failure.
    w->base.pMethods = w->real->pMethods ? &g_methods : nullptr;
    return rc;
}

void installVfs()
{
    // Has to come before the registration below, or the lookup could return this wrapper and xOpen
    // would call itself.
    g_system = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's other functions, such as delete and access; only opening is
    // replaced.
    g_vfs = *g_system;
    g_vfs.zName = "brinewell-pause";
    g_vfs.szOsFile = int(sizeof(WatchedFile)) + g_system->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.pNext = nullptr;
    g_methods = sqlite3_io_methods{3,
                                   xClose,
                                   xRead,
                                   xWrite,
                                   xTruncate,
                                   xSync,
                                   xFileSize,
                                   xLock,
                                   xUnlock,
                                   xCheckReservedLock,
                                   xFileControl,
                                   xSectorSize,
                                   xDeviceCharacteristics,
                                   xShmMap,
                                   xShmLock,
                                   xShmBarrier,
                                   xShmUnmap,
                                   xFetch,
                                   xUnfetch};
    // The 1 makes this the default VFS, used by connections that name none.
    sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace

// Words are case-sensitive; an unknown one returns false and leaves *point untouched.
bool parse(const QString& word, Point* point)
{
    if (word == QLatin1String("rename"))
        *point = Point::Rename;
    else if (word == QLatin1String("commit"))
        *point = Point::Commit;
    else if (word == QLatin1String("pages"))
        *point = Point::Pages;
    else
        return false;
    return true;
}

void install(Point point, const QString& pathSuffix, int occurrence)
{
    // Converted the same way as the path in beforeRename(), so separators agree when the endings
    // are compared.
    g_suffix = QDir::toNativeSeparators(pathSuffix).toUtf8();
    g_occurrence = occurrence;
    switch (point) {
    case Point::Rename:
        atomicfile::setPauseHookForTests(beforeRename);
        break;
    case Point::Commit:
        // SQLite stores a plain function pointer but calls it with the three arguments
        // onConnection() takes, hence the cast.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(onConnection));
        break;
    case Point::Pages:
        installVfs();
        break;
    }
}

} // namespace pausepoints
