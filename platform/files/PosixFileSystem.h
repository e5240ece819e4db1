/*
 * The FileSystem of the running program, on POSIX calls (DurableFile) and
 * QFileSystemWatcher.
 *
 * The lock is flock() on the file itself. Whoever waited for it checks, once
 * it has it, that the name still leads to the file it locked (another holder
 * may have renamed a new file over it), and opens the name again if not; so
 * every holder works on the file as it is now. A link to the file is
 * followed: the rename that replaces the contents happens beside the link's
 * target, and the link stays a link. In a folder that others may write to,
 * only a link of this user's or root's is followed; another's is refused
 * (DurableFile::openFollowingOwnLinks), and nothing is read or written.
 *
 * keepOnly() on a file with more than one name writes a copy of the old
 * contents first, named "<name>.zantorin-keep-<inode>-XXXXXX" only once it is
 * complete and flushed, then rewrites the file in place, then removes the
 * copy. Opening the file puts such a copy back, so a rewrite cut short by a
 * crash counts as not done. The copy is trusted only when it is a plain file
 * with one name that belongs to this user or to the file's owner.
 */
#pragma once

#include "platform/files/DurableSteps.h"
#include "services/FileSystem.h"

// Every write of a file's contents, every flush of a file or a folder and every rename that
// puts a file in place goes through its DurableSteps, which a test may override.
class PosixFileSystem : public FileSystem, public DurableSteps
{
public:
    std::unique_ptr<File> open(const QString &path, Access access, QString *error) override;
    std::optional<Status> status(const QString &path) const override;
    std::unique_ptr<Watch> watch(const QString &path, std::function<void()> changed) override;

private:
    class OpenFile;
    class PathWatch;
};
