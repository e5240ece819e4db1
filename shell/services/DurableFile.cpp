/*
 * Writes files through POSIX calls and reports a failure as false plus a text built from errno.
 * Both save() and writeSynced() pass an open descriptor to finish(), which writes, flushes and
 * closes it; save() then renames the result and flushes the directory. Since errno carries the
 * reason between these steps, cleanup calls must not disturb it before fail() reads it. The rule
 * in looksRandom() ties the names save() creates to those removeLeftovers() deletes.
 */
#include "shell/services/DurableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {

namespace {

// Shared by the making and the recognising of temporary names; after a change, leftovers with the
// old length are no longer recognised.
constexpr int suffixLength = 6;

// Reads errno, so call it before anything else can change that. It returns false so that callers
// can report and leave in one statement.
bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Checked on every write, since a caller may have restored the default. A handler someone
// else installed is left alone; only the default action, which ends the program, is replaced.
void ignoreFileSizeSignal()
{
    struct sigaction current = {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

// A single write() may accept only part of the data, so the loop resumes at the first unwritten
// byte.
bool writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied here to keep a stale reason from
            // being reported.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes, flushes and closes fd; the descriptor is closed whatever happens.
bool finish(int fd, const QByteArray &data)
{
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // close() may overwrite errno, and the caller needs the reason of the write or flush.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    // close() can itself report a write error, so its result counts too.
    return ::close(fd) == 0;
}

// Letters of both cases and digits, but never one class alone or a capitalised word, so
// that a name a person gave a copy ("backup", "BACKUP", "Backup", "240105") is never taken
// for a temporary file.
bool looksRandom(QStringView suffix)
{
    int lower = 0;
    int upper = 0;
    int digits = 0;
    for (QChar c : suffix) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            ++lower;
        else if (u >= u'A' && u <= u'Z')
            ++upper;
        else if (u >= u'0' && u <= u'9')
            ++digits;
        else
            return false;
    }
    const int classes = int(lower > 0) + int(upper > 0) + int(digits > 0);
    // "Backup" has one capital in front and five small letters out of six characters, so it is
    // refused despite its two classes; "bAckup" passes.
    const bool capitalised = upper == 1 && lower == suffix.size() - 1 && suffix.front().isUpper();
    return classes >= 2 && !capitalised;
}

// Draws again until looksRandom() accepts the suffix; otherwise a leftover could carry a name that
// removeLeftovers() would pass over.
QString randomSuffix()
{
    static constexpr char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    do {
        suffix.clear();
        for (int i = 0; i < suffixLength; ++i)
            suffix.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]));
    } while (!looksRandom(suffix));
    return suffix;
}

} // namespace

bool writeSynced(const QString &path, const QByteArray &data, QString *error)
{
    ignoreFileSizeSignal();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(error, path);
    if (!finish(fd, data))
        return fail(error, path);
    return true;
}

bool replace(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, to);
    // False may also mean that the rename took place and only the flush failed.
    return syncDirectoryOf(to, error);
}

bool syncDirectoryOf(const QString &path, QString *error)
{
    const QString dir = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, dir);
    // EINVAL: a file system that cannot flush a directory; there is nothing more to do there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // Reported before close(), while errno still belongs to fsync().
    if (!synced)
        fail(error, dir);
    ::close(fd);
    return synced;
}

bool save(const QString &path, const QByteArray &data, QString *error)
{
    ignoreFileSizeSignal();
    struct stat old = {};
    const bool hasOld = ::stat(QFile::encodeName(path).constData(), &old) == 0;

    QString temporary;
    int fd = -1;
    // O_EXCL refuses a name already in use, and only that failure earns another suffix; any other
    // error would recur, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + u'.' + randomSuffix();
        fd = ::open(QFile::encodeName(temporary).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(error, temporary);

    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Set through the descriptor while the file is still empty; unlike the mode given to open(),
    // fchmod() is not narrowed by the umask.
    if (hasOld && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, temporary);
    }
    if (!finish(fd, data)) {
        const int saved = errno;
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, temporary);
    }
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int saved = errno;
        ::unlink(temporaryName.constData());
        errno = saved;
        return fail(error, path);
    }
    return syncDirectoryOf(path, error);
}

bool isTemporaryName(const QString &fileName, const QString &targetName)
{
    // The length is compared first, which keeps at() in range: for "list.txt", 8 characters, only
    // names of 15 go further.
    return fileName.size() == targetName.size() + 1 + suffixLength &&
           fileName.startsWith(targetName) && fileName.at(targetName.size()) == u'.' &&
           looksRandom(QStringView(fileName).right(suffixLength));
}

int removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir directory = target.absoluteDir();
    // Hidden entries are included because a target starting with a point has temporary names that
    // do too.
    const QStringList entries = directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QString &entry : entries) {
        if (isTemporaryName(entry, target.fileName()) &&
            ::unlink(QFile::encodeName(directory.filePath(entry)).constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace DurableFile
