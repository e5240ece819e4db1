#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {

namespace {

constexpr int suffixLength = 6;

bool fail(QString *error)
{
    if (error)
        *error = reason();
    return false;
}

QString randomSuffix()
{
    static constexpr char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < suffixLength; ++i)
        suffix.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]));
    return suffix;
}

QString ownPrefix(const QString &targetName, const QString &role)
{
    return targetName + QStringLiteral(".zantorin-") + role + u'-';
}

qint64 monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Checked on every write, since a caller may have restored the default.
void ignoreFileSizeSignal()
{
    struct sigaction current = {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

bool writeAll(int fd, QByteArrayView data, qint64 offset)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const char *from = data.data() + done;
        const size_t size = size_t(data.size() - done);
        const ssize_t n =
            offset < 0 ? ::write(fd, from, size) : ::pwrite(fd, from, size, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool readAt(int fd, qint64 offset, qint64 length, QByteArray *bytes)
{
    bytes->resize(qsizetype(length));
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(fd, bytes->data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes->clear();
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes->truncate(done);
    return true;
}

bool syncDirectoryOf(const QString &path)
{
    const QString dir = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // EINVAL: a file system that cannot flush a directory; there is nothing more to do there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

// Polled rather than blocking, so that a holder that hangs (stopped, or on a dead network
// mount) costs a few seconds and a message, not the program. A holder that ends lets go at
// once: the next poll, at most 2 ms later, takes the lock.
bool lock(int fd, bool exclusive)
{
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const qint64 deadline = monotonicMs() + lockWaitMs;
    long pauseNs = 500'000;
    for (;;) {
        if (::flock(fd, operation) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system that keeps no locks (some network and user-space ones): the file is
        // used without, as before there were locks.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return true;
        if (errno != EWOULDBLOCK || monotonicMs() >= deadline)
            return false;
        const timespec pause{0, pauseNs};
        ::nanosleep(&pause, nullptr);
        pauseNs = std::min(pauseNs * 2, 2'000'000L);
    }
}

int lockDirectory(const QString &directory)
{
    const int fd =
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || lock(fd, true))
        return fd;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

void discard(int fd, const QByteArray &path)
{
    const int saved = errno;
    if (fd >= 0)
        ::close(fd);
    ::unlink(path.constData());
    errno = saved;
}

QString nameBeside(const QString &path, const QString &role)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(ownPrefix(target.fileName(), role) + randomSuffix());
}

int createBeside(const QString &path, const QString &role, QString *createdPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = nameBeside(path, role);
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *createdPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

namespace {

// Links followed at most, as the kernel does (MAXSYMLINKS).
constexpr int maxLinks = 40;

void closeIfOpen(int fd)
{
    if (fd >= 0 && fd != AT_FDCWD)
        ::close(fd);
}

// The name of an open folder, from the descriptor.
QString folderName(int dirFd, const QByteArray &fallback)
{
    char buffer[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (n > 0 && buffer[0] == '/')
        return QFile::decodeName(QByteArray(buffer, n));
    return QFileInfo(QFile::decodeName(fallback)).absoluteFilePath();
}

QString refusalOf(uid_t owner)
{
    return QStringLiteral("it is a link made by another user (uid %1) in a folder that others "
                          "may write to, so it is not followed")
        .arg(owner);
}

} // namespace

Opened openFollowingOwnLinks(const QString &path, int flags, int mode)
{
    Opened result;
    QByteArray name = QFile::encodeName(path);
    // The folder a relative name is taken from: the working folder, then each link's folder.
    int anchor = AT_FDCWD;
    for (int links = 0;; ++links) {
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray folder =
            slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : name.left(slash));
        const QByteArray base = slash < 0 ? name : name.mid(slash + 1);
        if (base.isEmpty() || base == "." || base == "..") {
            // A name that ends in a folder: nothing of it is a link to judge here.
            result.fd = ::openat(anchor, name.constData(), flags | O_CLOEXEC, mode);
            result.realPath = QFileInfo(QFile::decodeName(name)).absoluteFilePath();
            closeIfOpen(anchor);
            return result;
        }
        const int dirFd = ::openat(anchor, folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int saved = errno;
        closeIfOpen(anchor);
        errno = saved;
        if (dirFd < 0)
            return result;
        result.fd = ::openat(dirFd, base.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        // With O_PATH, O_NOFOLLOW opens a link itself rather than fail.
        struct stat opened = {};
        if (result.fd >= 0 && (flags & O_PATH) && ::fstat(result.fd, &opened) == 0 &&
            S_ISLNK(opened.st_mode)) {
            ::close(result.fd);
            result.fd = -1;
            errno = ELOOP;
        }
        // In a sticky folder the kernel may refuse to create through a link (EACCES) before
        // O_NOFOLLOW is looked at; the link is judged here all the same.
        if (result.fd < 0 && errno != ELOOP) {
            const int kept = errno;
            struct stat found = {};
            errno = ::fstatat(dirFd, base.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(found.st_mode)
                        ? ELOOP
                        : kept;
        }
        if (result.fd >= 0 || errno != ELOOP) {
            const int kept = errno;
            result.realPath = folderName(dirFd, folder) + u'/' + QFile::decodeName(base);
            ::close(dirFd);
            errno = kept;
            return result;
        }
        // ELOOP with O_NOFOLLOW: the name is a link. It is judged, and read, on a descriptor
        // of the link itself.
        const int linkFd = ::openat(dirFd, base.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat link = {};
        struct stat where = {};
        if (linkFd < 0 || ::fstat(linkFd, &link) != 0 || ::fstat(dirFd, &where) != 0 ||
            !S_ISLNK(link.st_mode) || links >= maxLinks) {
            closeIfOpen(linkFd);
            ::close(dirFd);
            errno = ELOOP;
            return result;
        }
        result.viaLink = true;
        const bool shared = (where.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (shared && link.st_uid != ::geteuid() && link.st_uid != 0) {
            ::close(linkFd);
            ::close(dirFd);
            result.refusal = refusalOf(link.st_uid);
            errno = EACCES;
            return result;
        }
        char target[PATH_MAX + 1];
        const ssize_t n = ::readlinkat(linkFd, "", target, sizeof target - 1);
        ::close(linkFd);
        if (n <= 0) {
            ::close(dirFd);
            errno = n == 0 ? ENOENT : errno;
            return result;
        }
        name = QByteArray(target, n);
        anchor = dirFd;
    }
}

bool save(const QString &path, const QByteArray &data, QString *error, DurableSteps &steps)
{
    ignoreFileSizeSignal();
    struct stat old = {};
    const bool hasOld = ::stat(QFile::encodeName(path).constData(), &old) == 0;

    QString temporary;
    const int fd = createBeside(path, QStringLiteral("tmp"), &temporary);
    if (fd < 0)
        return fail(error);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    if ((hasOld && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) ||
        !steps.writeAt(fd, data, -1) || !steps.flush(fd)) {
        discard(fd, temporaryName);
        return fail(error);
    }
    if (::close(fd) != 0 || !steps.moveOver(temporaryName, QFile::encodeName(path))) {
        discard(-1, temporaryName);
        return fail(error);
    }
    // Once renamed, the new contents are in place, even should flushing the folder fail.
    steps.flushFolder(path);
    return true;
}

bool isOwnName(const QString &fileName, const QString &targetName, const QString &role)
{
    const QString prefix = ownPrefix(targetName, role);
    if (fileName.size() != prefix.size() + suffixLength || !fileName.startsWith(prefix))
        return false;
    for (QChar c : QStringView(fileName).right(suffixLength)) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

int removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir directory = target.absoluteDir();
    const QStringList entries =
        directory.entryList({ownPrefix(target.fileName(), QStringLiteral("tmp")) + u'*'},
                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    int removed = 0;
    for (const QString &entry : entries) {
        const QByteArray name = QFile::encodeName(directory.filePath(entry));
        struct stat info = {};
        // Another user's file of that name in a shared folder is theirs to clear.
        if (isOwnName(entry, target.fileName()) && ::lstat(name.constData(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && ::unlink(name.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace DurableFile
