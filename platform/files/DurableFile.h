/*
 * The POSIX pieces under every file the program writes, so that a crash, a
 * power cut or a full disk never leaves a half-written file behind: the
 * settings store (IniSettingsStore) and the phone list (PosixFileSystem)
 * both write through these.
 *
 * save() replaces a file whole: the new contents go to a temporary file
 * beside it, created exclusively and without following links, flushed, then
 * renamed over the old one, and the folder is flushed so that the rename
 * itself survives. Temporary names carry a fixed marker,
 * "<name>.zantorin-tmp-XXXXXX", so that removeLeftovers() never takes a file
 * a person named; it must only run while no other save of that file can be
 * under way, which the callers' locks see to.
 *
 * Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the program
 * without a word. These functions make sure it is ignored, so that such a
 * write fails with EFBIG and is reported like a full disk.
 *
 * Failures leave errno set and give their reason in the system's words
 * (reason()), without the file's name; the caller knows which file it was.
 */
#pragma once

#include "platform/files/DurableSteps.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace DurableFile {

// How long a lock is waited for before giving up: far longer than any save takes.
inline constexpr int lockWaitMs = 5000;
// Copies go through buffers of this size at most, whatever the size of the file.
inline constexpr qint64 chunkSize = 64 * 1024;

// The reason for errno, in the system's words.
QString reason();

// Leaves a handler someone installed alone; only the default action, which ends the
// program, is replaced.
void ignoreFileSizeSignal();

// All of data at offset, or at the descriptor's position when offset is negative; an
// interrupted or short write goes on, a write that takes nothing fails as a full disk.
bool writeAll(int fd, QByteArrayView data, qint64 offset = -1);
// Up to length bytes from offset into bytes (resized to what was read).
bool readAt(int fd, qint64 offset, qint64 length, QByteArray *bytes);

// Flushes the folder that holds path, so that a rename or creation in it is on disk.
bool syncDirectoryOf(const QString &path);

// Takes a shared or exclusive lock on fd (flock), waiting up to lockWaitMs while another
// holds it. The kernel drops it when the descriptor closes or its process ends. On a file
// system that keeps no locks this gives true without one.
bool lock(int fd, bool exclusive);

// Opens directory and takes its exclusive lock, as lock() does; the descriptor, which lets go
// when closed, or -1.
int lockDirectory(const QString &directory);

// A fresh name beside path, "<path>.zantorin-<role>-XXXXXX", with a random suffix.
QString nameBeside(const QString &path, const QString &role);
// A new file beside path that no one can have planted: created exclusively, never through a
// link, mode 0600, named "<path>.zantorin-<role>-XXXXXX". The descriptor, or -1.
int createBeside(const QString &path, const QString &role, QString *createdPath);

// Gives up a temporary file: closes fd (unless negative) and removes path, keeping errno.
void discard(int fd, const QByteArray &path);

// What openFollowingOwnLinks() opened: the descriptor (or -1, with errno set), the file's
// name with every link resolved, and whether the name was a link.
struct Opened
{
    int fd = -1;
    QString realPath;
    bool viaLink = false;
    // Set when a link was refused: why, in words that follow the file's name.
    QString refusal;
};

// Opens path as open() with these flags would, except for a symbolic link as the last part
// of the name in a folder that others may write to (group- or world-writable, sticky or
// not): it is followed only when it belongs to this user or to root, since anyone who can
// write the folder could have planted it to lead the program's writes to one of the user's
// files. Each link is judged on a descriptor of the link itself, and its folder on a
// descriptor too, so that a name swapped after the check changes nothing. Links further on
// (in the target's own name) are judged the same way.
Opened openFollowingOwnLinks(const QString &path, int flags, int mode = 0);

// Replaces path with data atomically and durably (keeping the old file's permissions),
// writing, flushing and renaming through steps. On failure path is as it was and the
// temporary file is gone; the reason is in error.
bool save(const QString &path, const QByteArray &data, QString *error = nullptr,
          DurableSteps &steps = DurableSteps::system());

// Whether fileName is one of createBeside()'s names for targetName with this role.
bool isOwnName(const QString &fileName, const QString &targetName,
               const QString &role = QStringLiteral("tmp"));
// Deletes the temporary files of this process's user that an interrupted save of path left
// behind, and nothing else; the number deleted.
int removeLeftovers(const QString &path);

} // namespace DurableFile
