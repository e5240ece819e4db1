/*
 * Each override notes its step, when asked to, before handing the work to the real file system, so
 * a step that then fails is listed too. Only writeAt makes failures of its own.
 */
#include "FakeFileSystem.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString shownName(const QByteArray &path)
{
    const QString name = QFileInfo(QFile::decodeName(path)).fileName();
    if (name.contains(QStringLiteral(".zantorin-tmp-")))
        return QStringLiteral("<temporary>");
    if (name.contains(QStringLiteral(".zantorin-keep-")))
        return QStringLiteral("<copy>");
    return name;
}

QString nameOf(int fd)
{
    // Only the descriptor is known here, so the name is read from its link in Linux's /proc.
    return shownName(
        QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget()));
}

} // namespace

bool FakeFileSystem::writeAt(int fd, QByteArrayView data, qint64 offset)
{
    ++m_writes;
    if (m_keepSteps)
        m_steps.append(QStringLiteral("write ") + nameOf(fd));
    // After failWriteAfter(2), the count goes 2, 1, 0: two writes pass, the third fails and leaves
    // -1, which lets later ones through.
    if (m_writesLeft < 0 || m_writesLeft-- > 0)
        return PosixFileSystem::writeAt(fd, data, offset);
    ++m_failures;
    // Half of it lands, as on a disk that fills up in the middle of a write.
    PosixFileSystem::writeAt(fd, data.first(data.size() / 2), offset);
    // Set after the half write, which may change errno itself.
    errno = m_error;
    return false;
}

bool FakeFileSystem::flush(int fd)
{
    if (m_keepSteps)
        m_steps.append(QStringLiteral("flush ") + nameOf(fd));
    return PosixFileSystem::flush(fd);
}

bool FakeFileSystem::flushFolder(const QString &path)
{
    if (m_keepSteps)
        m_steps.append(QStringLiteral("flush folder"));
    return PosixFileSystem::flushFolder(path);
}

bool FakeFileSystem::moveOver(const QByteArray &from, const QByteArray &to)
{
    if (m_keepSteps)
        m_steps.append(QStringLiteral("move %1 to %2").arg(shownName(from), shownName(to)));
    return PosixFileSystem::moveOver(from, to);
}
