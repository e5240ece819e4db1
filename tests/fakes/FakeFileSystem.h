/*
 * The program's file system on real files, whose writes fail on cue: the
 * next failAfter writes of file contents go through, the one after that
 * fails with failure (ENOSPC by default: a full disk) after taking half of
 * its bytes, and later writes go through again. Every write of contents
 * counts: records, the copies of a rewrite, the copy put back after one.
 *
 * Asked to, it also keeps the steps that make a save durable, in order: the
 * writes, the flushes of a file and of its folder, and the renames. The
 * settings store takes its steps through it when handed it.
 */
#pragma once

#include "platform/files/PosixFileSystem.h"

#include <QStringList>

#include <cerrno>

class FakeFileSystem : public PosixFileSystem
{
public:
    // Makes write number count + 1 from now fail; -1 lets every write through.
    void failWriteAfter(int count, int error = ENOSPC)
    {
        m_writesLeft = count;
        m_error = error;
    }
    int writes() const { return m_writes; }
    int failures() const { return m_failures; }

    // From now on, one line a step: "write NAME", "flush NAME", "move NAME to NAME",
    // "flush folder", where NAME is a file's name in its folder, and "<temporary>" or "<copy>"
    // stands for the names of the program's temporary files and kept copies.
    void keepSteps() { m_keepSteps = true; }
    QStringList steps() const { return m_steps; }

protected:
    bool writeAt(int fd, QByteArrayView data, qint64 offset) override;
    bool flush(int fd) override;
    bool flushFolder(const QString &path) override;
    bool moveOver(const QByteArray &from, const QByteArray &to) override;

private:
    int m_writesLeft = -1;
    int m_error = ENOSPC;
    int m_writes = 0;
    int m_failures = 0;
    bool m_keepSteps = false;
    QStringList m_steps;
};
