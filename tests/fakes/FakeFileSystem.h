/*
 * The program's file system on real files, whose writes fail on cue: the
 * next failAfter writes of file contents go through, the one after that
 * fails with failure (ENOSPC by default: a full disk) after taking half of
 * its bytes, and later writes go through again. Every write of contents
 * counts: records, the copies of a rewrite, the copy put back after one.
 */
#pragma once

#include "platform/files/PosixFileSystem.h"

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

protected:
    bool writeAt(int fd, QByteArrayView data, qint64 offset) override;

private:
    int m_writesLeft = -1;
    int m_error = ENOSPC;
    int m_writes = 0;
    int m_failures = 0;
};
