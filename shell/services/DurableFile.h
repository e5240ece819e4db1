/*
 * Writing files so that a crash, a power cut or a full disk never leaves a
 * half-written one behind: the settings store and the phone list both save
 * through these. A file is written completely and flushed to disk under a
 * temporary name, then renamed over the old one, and the directory is flushed
 * so that the rename itself survives.
 *
 * save() does all of it. A kill between creating the temporary file and the
 * rename leaves "<name>.XXXXXX" beside the file; removeLeftovers() clears
 * those, and must only run while no other save of that file can be under way
 * (the settings store holds a lock file for that).
 *
 * Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the program
 * without a word. These functions make sure it is ignored, so that such a
 * write fails with EFBIG and is reported like a full disk.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace DurableFile {

// Creates or truncates path, writes data and flushes it to disk. False (with a reason) when
// any step fails, a short write on a full disk or over a file-size limit included.
bool writeSynced(const QString &path, const QByteArray &data, QString *error = nullptr);

// Renames from over to (both in one directory), then flushes that directory.
bool replace(const QString &from, const QString &to, QString *error = nullptr);

// Flushes the directory that holds path, so that a rename or creation in it is on disk.
bool syncDirectoryOf(const QString &path, QString *error = nullptr);

// Replaces path with data atomically and durably: a new temporary file beside it (keeping the
// old file's permissions), flushed, renamed over path, and the directory flushed. On failure
// path is as it was and the temporary file is gone.
bool save(const QString &path, const QByteArray &data, QString *error = nullptr);

// Whether fileName is one of save()'s temporary names for target's file name.
bool isTemporaryName(const QString &fileName, const QString &targetName);

// Deletes the temporary files an interrupted save() of path left behind; the number deleted.
int removeLeftovers(const QString &path);

} // namespace DurableFile
