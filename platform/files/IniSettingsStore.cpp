#include "platform/files/IniSettingsStore.h"

#include "platform/files/DurableFile.h"

#include <QDir>
#include <QFile>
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

// One line of the file as it is on disk, and as text for matching names.
struct Line
{
    QByteArray raw; // without its line end
    QByteArray end; // "\n", "\r\n", "\r", or empty for a last line that has none
    QString text;
};

// The file as lines that write back byte for byte, with the line end that new lines take.
struct IniFile
{
    QByteArray bom;
    QList<Line> lines;
    QByteArray eol = "\n";
};

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isValidApplicationName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

bool hasControlCharacter(QStringView name)
{
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Names are stored trimmed, so a name with blanks at its ends could never be found again;
// and a name that is not valid UTF-16 would be stored as another name.
bool isUsableName(QStringView name)
{
    return !name.isEmpty() && name.trimmed().size() == name.size() && !hasControlCharacter(name) &&
           name.isValidUtf16();
}

bool isValidSectionName(const QString &name)
{
    return isUsableName(name) && !name.contains(u']');
}

bool isValidKeyName(const QString &name)
{
    return isUsableName(name) && !name.contains(u'=') && !name.startsWith(u'[') &&
           !name.startsWith(u';') && !name.startsWith(u'#');
}

bool isComment(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// "[Name]", optionally followed by a comment; anything else is not a section header.
std::optional<QString> sectionHeader(const QString &line)
{
    const QStringView trimmed = QStringView(line).trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    const QStringView rest = trimmed.mid(close + 1).trimmed();
    if (!rest.isEmpty() && !isComment(rest))
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed().toString();
}

// The position of the '=' of a "Key=Value" line, or -1. It is the first '=' of the line's
// bytes as well: no byte of a UTF-8 sequence, or of one that is not, decodes to '='.
qsizetype keySeparator(const QString &line)
{
    const QStringView trimmed = QStringView(line).trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return -1;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || QStringView(line).left(equals).trimmed().isEmpty())
        return -1;
    return equals;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

void appendHex(QString &out, char16_t u, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.append(QLatin1Char(hex[(u >> shift) & 0x0f]));
}

// Every value survives as it is: a surrogate without its partner, which UTF-8 cannot carry,
// is written as \uHHHH.
QString quoted(const QString &value)
{
    QString result;
    result.reserve(value.size() + 2);
    result.append(u'"');
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            result.append(u"\\\\");
            break;
        case u'"':
            result.append(u"\\\"");
            break;
        case u'\n':
            result.append(u"\\n");
            break;
        case u'\r':
            result.append(u"\\r");
            break;
        case u'\t':
            result.append(u"\\t");
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                result.append(u"\\x");
                appendHex(result, u, 2);
            } else if (c.isHighSurrogate() && i + 1 < value.size() &&
                       value.at(i + 1).isLowSurrogate()) {
                result.append(c);
                result.append(value.at(++i));
            } else if (c.isSurrogate()) {
                result.append(u"\\u");
                appendHex(result, u, 4);
            } else {
                result.append(c);
            }
        }
    }
    result.append(u'"');
    return result;
}

int hexValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The value part of a "Key=Value" line: a quoted value with its escapes, up to the
// closing quote (an unclosed one runs to the end of the line), or else the bare text.
QString parsedValue(QStringView raw)
{
    const QStringView trimmed = raw.trimmed();
    if (!trimmed.startsWith(u'"'))
        return trimmed.toString();

    QString value;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (c == u'"')
            break;
        if (c != u'\\' || i + 1 == trimmed.size()) {
            value.append(c);
            continue;
        }
        const QChar next = trimmed.at(i + 1);
        switch (next.unicode()) {
        case u'\\':
        case u'"':
            value.append(next);
            ++i;
            break;
        case u'n':
            value.append(u'\n');
            ++i;
            break;
        case u'r':
            value.append(u'\r');
            ++i;
            break;
        case u't':
            value.append(u'\t');
            ++i;
            break;
        case u'x': {
            const int code = hexValue(trimmed.mid(i + 2, 2));
            if (code < 0 || i + 3 >= trimmed.size()) {
                value.append(c);
                break;
            }
            value.append(QChar(char16_t(code)));
            i += 3;
            break;
        }
        case u'u': {
            // Only surrogates are written this way; any other \u is the text itself.
            const int code = i + 5 < trimmed.size() ? hexValue(trimmed.mid(i + 2, 4)) : -1;
            if (code < 0xd800 || code > 0xdfff) {
                value.append(c);
                break;
            }
            value.append(QChar(char16_t(code)));
            i += 5;
            break;
        }
        default:
            value.append(c);
        }
    }
    return value;
}

// The bytes of the settings file: empty when there is none, nullopt (with the reason) when
// what is there must be left alone. Only a regular file is read, and only up to maxFileSize,
// so that a FIFO, a device or a huge file neither blocks start-up nor fills the memory.
std::optional<QByteArray> loadBytes(const QString &path, QString *why = nullptr)
{
    const auto leaveAlone = [why](const QString &reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString notPlain = QStringLiteral("it is not a plain file of at most 1 MiB");
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const DurableFile::Opened opened =
        DurableFile::openFollowingOwnLinks(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!opened.refusal.isEmpty())
        return leaveAlone(opened.refusal);
    const int fd = opened.fd;
    if (fd < 0) {
        // Missing, unless a link that leads nowhere is there; a write would replace the link.
        struct stat link = {};
        if (errno == ENOENT && ::lstat(name.constData(), &link) != 0)
            return QByteArray();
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
    return bytes;
}

// Lines end at LF (a CR before it belongs to the line end); a file without any LF but with
// CRs has CR-only line ends. New lines take CR LF only when every line end is CR LF.
IniFile parsedIni(const QByteArray &bytes)
{
    IniFile ini;
    qsizetype start = 0;
    // Checked on the bytes: QString::fromUtf8() drops a byte order mark silently.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        ini.bom = bytes.first(3);
        start = 3;
    }
    const bool crOnly = !bytes.contains('\n') && bytes.contains('\r');
    const char lineBreak = crOnly ? '\r' : '\n';
    while (start < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf(lineBreak, start);
        Line line;
        if (lineEnd < 0) {
            line.raw = bytes.sliced(start);
            start = bytes.size();
        } else {
            qsizetype textEnd = lineEnd;
            if (!crOnly && textEnd > start && bytes.at(textEnd - 1) == '\r')
                --textEnd;
            line.raw = bytes.sliced(start, textEnd - start);
            line.end = bytes.sliced(textEnd, lineEnd + 1 - textEnd);
            start = lineEnd + 1;
        }
        line.text = QString::fromUtf8(line.raw);
        ini.lines.append(line);
    }
    const qsizetype lineFeeds = bytes.count('\n');
    if (crOnly)
        ini.eol = "\r";
    else if (lineFeeds > 0 && bytes.count("\r\n") == lineFeeds)
        ini.eol = "\r\n";
    return ini;
}

QByteArray serialized(const IniFile &ini)
{
    QByteArray bytes = ini.bom;
    for (const Line &line : ini.lines) {
        bytes.append(line.raw);
        bytes.append(line.end);
    }
    return bytes;
}

void insertLine(IniFile &ini, qsizetype at, const QByteArray &raw)
{
    // Only the last line can lack a line end; a line after it needs one.
    if (at > 0 && ini.lines.at(at - 1).end.isEmpty())
        ini.lines[at - 1].end = ini.eol;
    ini.lines.insert(at, Line{raw, ini.eol, QString::fromUtf8(raw)});
}

// Where a key sits: its line, or where a new one goes (the line after the last key of
// the section, the section itself missing when sectionLine is -1).
struct KeyPlace
{
    qsizetype keyLine = -1;
    qsizetype sectionLine = -1;
    qsizetype insertAt = -1;
};

// The first match wins, for reads and writes alike, should a hand-edited file hold the
// section or the key twice; new keys go to the first matching section.
KeyPlace findKey(const IniFile &ini, const QString &section, const QString &key)
{
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString &line = ini.lines.at(i).text;
        if (const std::optional<QString> header = sectionHeader(line)) {
            inSection = sameName(*header, section);
            inFirstSection = inSection && place.sectionLine < 0;
            if (inFirstSection) {
                place.sectionLine = i;
                place.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = keySeparator(line);
        if (equals < 0)
            continue;
        if (sameName(QStringView(line).left(equals).trimmed(), key)) {
            place.keyLine = i;
            return place;
        }
        if (inFirstSection)
            place.insertAt = i + 1;
    }
    return place;
}

QString valueOf(const IniFile &ini, const QString &section, const QString &key,
                const QString &defaultValue)
{
    if (!isValidSectionName(section) || !isValidKeyName(key))
        return defaultValue;
    const KeyPlace place = findKey(ini, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString &line = ini.lines.at(place.keyLine).text;
    return parsedValue(QStringView(line).mid(keySeparator(line) + 1));
}

// Changes the key's line only, or adds the key (and its section) where it belongs.
void setValue(IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    const QByteArray quotedValue = quoted(value).toUtf8();
    const KeyPlace place = findKey(ini, section, key);
    if (place.keyLine >= 0) {
        // The key keeps its spelling and whatever spacing the file gave it.
        Line &line = ini.lines[place.keyLine];
        qsizetype valueStart = line.raw.indexOf('=') + 1;
        while (valueStart < line.raw.size() &&
               (line.raw.at(valueStart) == ' ' || line.raw.at(valueStart) == '\t'))
            ++valueStart;
        line.raw = line.raw.left(valueStart) + quotedValue;
        line.text = QString::fromUtf8(line.raw);
        return;
    }
    const QByteArray newLine = key.toUtf8() + '=' + quotedValue;
    if (place.sectionLine >= 0) {
        insertLine(ini, place.insertAt, newLine);
        return;
    }
    if (!ini.lines.isEmpty() && !ini.lines.constLast().text.trimmed().isEmpty())
        insertLine(ini, ini.lines.size(), QByteArray());
    insertLine(ini, ini.lines.size(), '[' + section.toUtf8() + ']');
    insertLine(ini, ini.lines.size(), newLine);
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

IniSettingsStore::IniSettingsStore(const QString &baseDirectory)
    : m_baseDirectory(baseDirectory)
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
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : loadBytes(path);
    const IniFile ini = bytes ? parsedIni(*bytes) : IniFile();
    QStringList values;
    for (const SettingsKey &k : keys)
        values.append(valueOf(ini, k.section, k.key, k.defaultValue));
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
        if (!isValidSectionName(v.section) || !isValidKeyName(v.key))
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
    const std::optional<QByteArray> before = loadBytes(path, &why);
    if (!before)
        return refuse(why);
    // A link to the settings file stays a link; its target is what gets replaced.
    const QString target = DurableFile::saveTarget(path, &why);
    if (target.isEmpty())
        return refuse(why);
    // Under the lock no save is under way, so any temporary file is a leftover of a kill.
    DurableFile::removeLeftovers(target);

    IniFile ini = parsedIni(*before);
    for (const SettingsValue &v : values)
        setValue(ini, v.section, v.key, v.value);
    const QByteArray after = serialized(ini);
    // A file the next start would refuse to read must not be written.
    if (after.size() > maxFileSize)
        return refuse(QStringLiteral("the settings would grow beyond 1 MiB"));
    if (after == *before)
        return true;
    return DurableFile::save(target, after, &why) || refuse(why);
}
