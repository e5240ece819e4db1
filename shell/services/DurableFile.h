/*
 * Writing files so that a crash, a power cut or a full disk never leaves a
 * half-written one behind: the settings store and the phone list both save
 * through these. A file is written completely and flushed to disk under a
 * temporary name, then renamed over the old one, and the directory is flushed
 * so that the rename itself survives.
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

} // namespace DurableFile
