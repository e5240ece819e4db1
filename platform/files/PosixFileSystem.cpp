#include "platform/files/PosixFileSystem.h"

#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString lockFailure()
{
    return errno == EWOULDBLOCK ? QStringLiteral("another program kept it locked")
                                : DurableFile::reason();
}

std::nullptr_t failure(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return nullptr;
}

QString copyRole(quint64 inode)
{
    return QStringLiteral("keep-%1").arg(inode);
}

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

class PosixFileSystem::OpenFile final : public FileSystem::File
{
public:
    OpenFile(PosixFileSystem &files, int fd, const QString &realPath, const QString &readOnlyReason,
             bool writable, bool exclusive)
        : m_files(files)
        , m_fd(fd)
        , m_realPath(realPath)
        , m_readOnlyReason(readOnlyReason)
        , m_writable(writable)
        , m_exclusive(exclusive)
    {}
    ~OpenFile() override { ::close(m_fd); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    qint64 size() const override
    {
        struct stat info = {};
        return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
    }
    bool isWritable() const override { return m_writable; }
    bool read(qint64 offset, qint64 length, QByteArray *bytes) override
    {
        return DurableFile::readAt(m_fd, offset, length, bytes) || fail();
    }
    bool write(qint64 offset, const QByteArray &data) override;
    bool keepOnly(const QList<Span> &spans, const QString &temporaryName) override;
    void unlock() override { ::flock(m_fd, LOCK_UN); }
    QString errorString() const override { return m_error.isEmpty() ? m_readOnlyReason : m_error; }

    // Puts back the copy that a rewrite in place cut short left, and under the exclusive lock
    // clears the temporary files of interrupted rewrites.
    bool recover();

private:
    enum class Restore { Done, NotTrusted, Failed };

    bool fail() { return fail(DurableFile::reason()); }
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }
    // Gives up a temporary file, failing with the reason that made it give up.
    bool abandon(int fd, const QByteArray &path)
    {
        DurableFile::discard(fd, path);
        return fail();
    }
    bool copy(int from, int to, const QList<Span> &spans);
    int createTemporary(const QString &temporaryName, QString *path);
    bool replace(const QList<Span> &spans, const struct stat &info, const QString &temporaryName);
    bool rewriteInPlace(const QList<Span> &spans, const struct stat &info);
    Restore restoreFrom(const QString &copyPath);
    QStringList copiesOf(quint64 inode) const;

    PosixFileSystem &m_files;
    const int m_fd;
    const QString m_realPath;
    const QString m_readOnlyReason;
    const bool m_writable;
    const bool m_exclusive;
    QString m_error;
};

bool PosixFileSystem::OpenFile::write(qint64 offset, const QByteArray &data)
{
    if (!m_writable)
        return fail(m_readOnlyReason);
    DurableFile::ignoreFileSizeSignal();
    const qint64 before = size();
    if (m_files.writeAt(m_fd, data, offset) && m_files.flush(m_fd))
        return true;
    const QString why = DurableFile::reason();
    // A part that went behind the end is taken off again. Should that fail too, it is an
    // incomplete last record, which no load reads.
    if (size() > before && ::ftruncate(m_fd, off_t(before)) != 0) {
    }
    return fail(why);
}

// to may be from itself: the spans are ascending, so every byte is read before it is written.
bool PosixFileSystem::OpenFile::copy(int from, int to, const QList<Span> &spans)
{
    qint64 out = 0;
    QByteArray chunk;
    for (const Span &span : spans) {
        for (qint64 done = 0; done < span.length;) {
            const qint64 n = qMin(DurableFile::chunkSize, span.length - done);
            if (!DurableFile::readAt(from, span.offset + done, n, &chunk))
                return false;
            if (chunk.size() != n) {
                errno = EIO;
                return false;
            }
            if (!m_files.writeAt(to, chunk, out))
                return false;
            out += n;
            done += n;
        }
    }
    return true;
}

bool PosixFileSystem::OpenFile::keepOnly(const QList<Span> &spans, const QString &temporaryName)
{
    if (!m_writable)
        return fail(m_readOnlyReason);
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return fail();
    qint64 end = 0;
    for (const Span &span : spans) {
        if (span.offset < end || span.length < 0 || span.offset + span.length > info.st_size) {
            errno = EINVAL;
            return fail();
        }
        end = span.offset + span.length;
    }
    DurableFile::ignoreFileSizeSignal();
    return info.st_nlink > 1 ? rewriteInPlace(spans, info) : replace(spans, info, temporaryName);
}

// What is under the temporary name is taken away unread (a leftover of an earlier failure, or
// something planted there); what cannot be taken away (a folder, another user's file in a
// shared folder) stays, and the new contents go under a name of their own instead.
int PosixFileSystem::OpenFile::createTemporary(const QString &temporaryName, QString *path)
{
    if (!temporaryName.isEmpty()) {
        const QString named = QFileInfo(m_realPath).absoluteDir().filePath(temporaryName);
        const QByteArray name = QFile::encodeName(named);
        struct stat found = {};
        if (::lstat(name.constData(), &found) == 0 && !S_ISDIR(found.st_mode))
            ::unlink(name.constData());
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *path = named;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return DurableFile::createBeside(m_realPath, QStringLiteral("tmp"), path);
}

bool PosixFileSystem::OpenFile::replace(const QList<Span> &spans, const struct stat &info,
                                        const QString &temporaryName)
{
    QString temporary;
    const int fd = createTemporary(temporaryName, &temporary);
    if (fd < 0)
        return fail();
    const QByteArray temporaryBytes = QFile::encodeName(temporary);
    if (::fchmod(fd, info.st_mode & 07777) != 0 || !copy(m_fd, fd, spans) || !m_files.flush(fd))
        return abandon(fd, temporaryBytes);
    if (::close(fd) != 0 || !m_files.moveOver(temporaryBytes, QFile::encodeName(m_realPath)))
        return abandon(-1, temporaryBytes);
    // Once renamed, the new contents are in place, even should flushing the folder fail.
    m_files.flushFolder(m_realPath);
    return true;
}

bool PosixFileSystem::OpenFile::rewriteInPlace(const QList<Span> &spans, const struct stat &info)
{
    // The copy is written under a temporary name and renamed once whole, so that a copy by
    // its final name is always complete.
    QString partial;
    const int fd = DurableFile::createBeside(m_realPath, QStringLiteral("tmp"), &partial);
    if (fd < 0)
        return fail();
    const QByteArray partialBytes = QFile::encodeName(partial);
    const QString kept = DurableFile::nameBeside(m_realPath, copyRole(info.st_ino));
    const QByteArray keptBytes = QFile::encodeName(kept);
    if (!copy(m_fd, fd, {{0, qint64(info.st_size)}}) || !m_files.flush(fd))
        return abandon(fd, partialBytes);
    if (::close(fd) != 0 || !m_files.moveOver(partialBytes, keptBytes))
        return abandon(-1, partialBytes);
    if (!m_files.flushFolder(m_realPath)) {
        const QString why = DurableFile::reason();
        ::unlink(keptBytes.constData());
        return fail(why);
    }

    // From here on, a crash leaves the copy for the next opening to put back.
    qint64 total = 0;
    for (const Span &span : spans)
        total += span.length;
    if (!copy(m_fd, m_fd, spans) || ::ftruncate(m_fd, off_t(total)) != 0 || !m_files.flush(m_fd)) {
        const QString why = DurableFile::reason();
        restoreFrom(kept);
        return fail(why);
    }
    ::unlink(keptBytes.constData());
    m_files.flushFolder(m_realPath);
    return true;
}

// Only a plain file with one name, of this user or of the file's owner, is taken for a copy:
// anyone else could have planted it.
PosixFileSystem::OpenFile::Restore PosixFileSystem::OpenFile::restoreFrom(const QString &copyPath)
{
    const QByteArray name = QFile::encodeName(copyPath);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Restore::NotTrusted;
    struct stat copyInfo = {};
    struct stat fileInfo = {};
    if (::fstat(fd, &copyInfo) != 0 || ::fstat(m_fd, &fileInfo) != 0 ||
        !S_ISREG(copyInfo.st_mode) || copyInfo.st_nlink != 1 ||
        (copyInfo.st_uid != ::geteuid() && copyInfo.st_uid != fileInfo.st_uid)) {
        ::close(fd);
        return Restore::NotTrusted;
    }
    const bool restored = copy(fd, m_fd, {{0, qint64(copyInfo.st_size)}}) &&
                          ::ftruncate(m_fd, copyInfo.st_size) == 0 && m_files.flush(m_fd);
    const int saved = errno;
    ::close(fd);
    if (!restored) {
        errno = saved;
        return Restore::Failed;
    }
    ::unlink(name.constData());
    m_files.flushFolder(m_realPath);
    return Restore::Done;
}

QStringList PosixFileSystem::OpenFile::copiesOf(quint64 inode) const
{
    const QFileInfo target(m_realPath);
    const QString role = copyRole(inode);
    QStringList copies;
    const QStringList entries = target.absoluteDir().entryList(
        {target.fileName() + QStringLiteral(".zantorin-") + role + QStringLiteral("-*")},
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString &entry : entries) {
        if (DurableFile::isOwnName(entry, target.fileName(), role))
            copies.append(target.absoluteDir().filePath(entry));
    }
    return copies;
}

bool PosixFileSystem::OpenFile::recover()
{
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return fail();
    if (m_writable && !copiesOf(info.st_ino).isEmpty()) {
        if (!m_exclusive && !DurableFile::lock(m_fd, true))
            return fail(lockFailure());
        // Looked for again: another holder may have put it back meanwhile.
        for (const QString &copyPath : copiesOf(info.st_ino)) {
            const Restore restored = restoreFrom(copyPath);
            if (restored == Restore::Failed)
                return fail();
            if (restored == Restore::Done)
                break;
        }
        if (!m_exclusive && !DurableFile::lock(m_fd, false))
            return fail(lockFailure());
    }
    // Under the exclusive lock no rewrite of this file is under way: what is left is a
    // leftover of a crash.
    if (m_exclusive)
        DurableFile::removeLeftovers(m_realPath);
    return true;
}

class PosixFileSystem::PathWatch final : public FileSystem::Watch
{
public:
    PathWatch(const QString &path, std::function<void()> changed)
        : m_path(QFileInfo(path).absoluteFilePath())
        , m_changed(std::move(changed))
    {
        // The folders see a rename over the file, its removal and its creation.
        const QString folder = QFileInfo(m_path).absolutePath();
        m_watcher.addPath(folder);
        const QString target = QFileInfo(m_path).canonicalFilePath();
        if (!target.isEmpty() && QFileInfo(target).absolutePath() != folder)
            m_watcher.addPath(QFileInfo(target).absolutePath());
        rearm();
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_watcher,
                         [this] { seen(); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher,
                         [this] { seen(); });
    }

private:
    // A watch stays with the file it was put on; after a rename over it, the name leads to
    // another file, which is watched from now on.
    void rearm()
    {
        if (m_watcher.files().contains(m_path))
            m_watcher.removePath(m_path);
        if (QFileInfo::exists(m_path))
            m_watcher.addPath(m_path);
    }
    void seen()
    {
        rearm();
        m_changed();
    }

    const QString m_path;
    const std::function<void()> m_changed;
    QFileSystemWatcher m_watcher;
};

std::unique_ptr<FileSystem::File> PosixFileSystem::open(const QString &path, Access access,
                                                        QString *error)
{
    DurableFile::ignoreFileSizeSignal();
    const QByteArray name = QFile::encodeName(path);
    const bool exclusive = access == Access::Write;
    // A FIFO or a device in the file's place must not hang the opening; it is refused below.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int create = access == Access::Read ? 0 : O_CREAT;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString readOnlyReason;
        DurableFile::Opened opened =
            DurableFile::openFollowingOwnLinks(path, O_RDWR | create | flags, 0666);
        if (!opened.refusal.isEmpty())
            return failure(error, opened.refusal);
        int fd = opened.fd;
        const bool writable = fd >= 0;
        if (fd < 0) {
            readOnlyReason = DurableFile::reason();
            const bool missing = errno == ENOENT;
            if (access == Access::Write)
                return failure(error, readOnlyReason);
            opened = DurableFile::openFollowingOwnLinks(path, O_RDONLY | flags);
            if (!opened.refusal.isEmpty())
                return failure(error, opened.refusal);
            fd = opened.fd;
            if (fd < 0)
                return failure(error, errno == ENOENT && !missing ? readOnlyReason
                                                                  : DurableFile::reason());
        }
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const QString why = S_ISDIR(info.st_mode)
                                    ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                    : QStringLiteral("it is not a plain file");
            ::close(fd);
            return failure(error, why);
        }
        if (!DurableFile::lock(fd, exclusive)) {
            const QString why = lockFailure();
            ::close(fd);
            return failure(error, why);
        }
        // While this waited for the lock, another holder may have put a new file under the
        // name, or removed it: then the name is opened again.
        struct stat now = {};
        if (::stat(name.constData(), &now) != 0 || now.st_dev != info.st_dev ||
            now.st_ino != info.st_ino) {
            ::close(fd);
            continue;
        }
        // The name as resolved when the file was opened: a link swapped since leads nowhere.
        auto file = std::make_unique<OpenFile>(*this, fd, opened.realPath, readOnlyReason, writable,
                                               exclusive);
        if (!file->recover())
            return failure(error, file->errorString());
        return file;
    }
    return failure(error, QStringLiteral("it was replaced again and again while being opened"));
}

std::optional<FileSystem::Status> PosixFileSystem::status(const QString &path) const
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Status{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                  nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

std::unique_ptr<FileSystem::Watch> PosixFileSystem::watch(const QString &path,
                                                          std::function<void()> changed)
{
    return std::make_unique<PathWatch>(path, std::move(changed));
}
