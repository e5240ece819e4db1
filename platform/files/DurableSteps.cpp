/*
 * Passes each step straight to DurableFile or the system, true meaning success.
 */
#include "platform/files/DurableSteps.h"

#include "platform/files/DurableFile.h"

#include <cstdio>
#include <unistd.h>

bool DurableSteps::writeAt(int fd, QByteArrayView data, qint64 offset)
{
    return DurableFile::writeAll(fd, data, offset);
}

bool DurableSteps::flush(int fd)
{
    return ::fsync(fd) == 0;
}

bool DurableSteps::flushFolder(const QString &path)
{
    return DurableFile::syncDirectoryOf(path);
}

bool DurableSteps::moveOver(const QByteArray &from, const QByteArray &to)
{
    // Fails with EXDEV across file systems, so from must lie beside to.
    return std::rename(from.constData(), to.constData()) == 0;
}

DurableSteps &DurableSteps::system()
{
    // Built on first call, so static initializers elsewhere can use it.
    static DurableSteps steps;
    return steps;
}
