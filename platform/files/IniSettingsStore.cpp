#include "platform/files/IniSettingsStore.h"

#include "platform/files/DurableFile.h"
#include "services/IniText.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No settings file of this program comes near this; anything larger is not one.
constexpr qint64 maxFileSize = 1024 * 1024;

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isValidApplicationName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// The settings file as read: its bytes, and the file a save replaces (the target of a link
// at path, so that the link stays a link).
struct Loaded
{
    QByteArray bytes;
    QString saveTarget;
};

// The settings file: empty when there is none, nullopt (with the reason) when what is there
// must be left alone. Only a regular file is read, and only up to maxFileSize, so that a
// FIFO, a device or a huge file neither blocks start-up nor fills the memory.
std::optional<Loaded> load(const QString &path, QString *why = nullptr)
{
    const auto leaveAlone = [why](const QString &reason) -> std::optional<Loaded> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString notPlain = QStringLiteral("it is not a plain file of at most 1 MiB");
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const DurableFile::Opened opened =
        DurableFile::openFollowingOwnLinks(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!opened.refusal.isEmpty())
        return leaveAlone(opened.refusal);
    const int fd = opened.fd;
    if (fd < 0) {
        // Missing, unless a link that leads nowhere is there; a write would replace the link.
        if (errno == ENOENT && !opened.viaLink)
            return Loaded{{}, path};
        return leaveAlone(errno == ENOENT ? QStringLiteral("it is a link that leads nowhere")
                                          : DurableFile::reason());
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxFileSize)
        return leaveAlone(notPlain);

    // One byte more than the size, to see a file that grows while it is read.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxFileSize)
                return leaveAlone(notPlain);
            bytes.resize(qMin(got * 2, qsizetype(maxFileSize) + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return leaveAlone(DurableFile::reason());
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return Loaded{bytes, opened.viaLink ? opened.realPath : path};
}

// The matching entry already in the directory (an exact match first), else the name itself.
QString existingEntry(const QDir &directory, const QString &name, QDir::Filters filters)
{
    if (QFileInfo::exists(directory.filePath(name)))
        return name;
    const QStringList entries =
        directory.entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (sameName(entry, name))
            return entry;
    }
    return name;
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString &baseDirectory, DurableSteps &steps)
    : m_baseDirectory(baseDirectory)
    , m_steps(steps)
{}

QString IniSettingsStore::defaultBaseDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString IniSettingsStore::filePath(const QString &application) const
{
    if (!isValidApplicationName(application))
        return {};
    const QDir base(m_baseDirectory);
    const QDir directory(base.filePath(existingEntry(base, application, QDir::Dirs)));
    return directory.filePath(
        existingEntry(directory, application + QStringLiteral(".ini"), QDir::Files));
}

QString IniSettingsStore::read(const QString &application, const QString &section,
                               const QString &key, const QString &defaultValue) const
{
    return readMany(application, {{section, key, defaultValue}}).constFirst();
}

QStringList IniSettingsStore::readMany(const QString &application,
                                       const QList<SettingsKey> &keys) const
{
    const QString path = filePath(application);
    const std::optional<Loaded> loaded = path.isEmpty() ? std::nullopt : load(path);
    const IniText ini = loaded ? IniText(loaded->bytes) : IniText();
    QStringList values;
    for (const SettingsKey &k : keys)
        values.append(ini.value(k.section, k.key, k.defaultValue));
    return values;
}

QString IniSettingsStore::location(const QString &application) const
{
    return filePath(application);
}

bool IniSettingsStore::writeMany(const QString &application, const QList<SettingsValue> &values,
                                 QString *reason)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    for (const SettingsValue &v : values) {
        if (!IniText::isStorableSection(v.section) || !IniText::isStorableKey(v.key))
            return refuse(QStringLiteral("the name \"%1\" cannot be stored").arg(v.key));
    }
    const QString path = filePath(application);
    if (path.isEmpty())
        return refuse(QStringLiteral("the application name cannot be a file name"));
    const QString folder = QFileInfo(path).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder))
        return refuse(errno ? DurableFile::reason() : QStringLiteral("the folder cannot be made"));

    // Another run of the program may be saving too; each read-change-save is whole. The
    // folder is the lock, so that no lock file is left behind, and a run killed while
    // holding it lets go at once.
    const int lock = DurableFile::lockDirectory(folder);
    if (lock < 0)
        return refuse(errno == EWOULDBLOCK ? QStringLiteral("another run kept it locked")
                                           : DurableFile::reason());
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    QString why;
    const std::optional<Loaded> loaded = load(path, &why);
    if (!loaded)
        return refuse(why);
    const QByteArray &before = loaded->bytes;
    const QString &target = loaded->saveTarget;
    // Under the lock no save is under way, so any temporary file is a leftover of a kill.
    DurableFile::removeLeftovers(target);

    IniText ini(before);
    for (const SettingsValue &v : values)
        ini.setValue(v.section, v.key, v.value);
    const QByteArray after = ini.render();
    // A file the next start would refuse to read must not be written.
    if (after.size() > maxFileSize)
        return refuse(QStringLiteral("the settings would grow beyond 1 MiB"));
    if (after == before)
        return true;
    return DurableFile::save(target, after, &why, m_steps) || refuse(why);
}
