#include "FakeFileSystem.h"

bool FakeFileSystem::writeAt(int fd, QByteArrayView data, qint64 offset)
{
    ++m_writes;
    if (m_writesLeft < 0 || m_writesLeft-- > 0)
        return PosixFileSystem::writeAt(fd, data, offset);
    ++m_failures;
    // Half of it lands, as on a disk that fills up in the middle of a write.
    PosixFileSystem::writeAt(fd, data.first(data.size() / 2), offset);
    errno = m_error;
    return false;
}
