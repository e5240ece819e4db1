#include "shell/platform/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace {

// The file as lines, with what it takes to write it back in its own form.
struct IniText
{
    QStringList lines;
    bool crlf = false;
    bool bom = false;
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

// Names are stored trimmed, so a name with blanks at its ends could never be found again.
bool isUsableName(QStringView name)
{
    return !name.isEmpty() && name.trimmed().size() == name.size() && !hasControlCharacter(name);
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

// The position of the '=' of a "Key=Value" line, or -1.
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

QString quoted(const QString &value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QString result;
    result.reserve(value.size() + 2);
    result.append(u'"');
    for (QChar c : value) {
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
                result.append(QLatin1Char(hex[u >> 4]));
                result.append(QLatin1Char(hex[u & 0x0f]));
            } else {
                result.append(c);
            }
        }
    }
    result.append(u'"');
    return result;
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
            const int high = i + 2 < trimmed.size() ? hexDigit(trimmed.at(i + 2)) : -1;
            const int low = i + 3 < trimmed.size() ? hexDigit(trimmed.at(i + 3)) : -1;
            if (high < 0 || low < 0) {
                value.append(c);
                break;
            }
            value.append(QChar(char16_t(high * 16 + low)));
            i += 3;
            break;
        }
        default:
            value.append(c);
        }
    }
    return value;
}

// A missing file is an empty one; nullopt when the file exists but cannot be read,
// so that a write does not replace what it could not see.
std::optional<IniText> loadIni(const QString &path)
{
    IniText ini;
    QFile file(path);
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    // Checked on the bytes: QString::fromUtf8() drops a byte order mark silently.
    ini.bom = bytes.startsWith("\xef\xbb\xbf");
    const QString text = QString::fromUtf8(ini.bom ? bytes.mid(3) : bytes);
    ini.crlf = text.contains(u"\r\n");
    ini.lines = text.split(u'\n');
    if (text.isEmpty() || text.endsWith(u'\n'))
        ini.lines.removeLast();
    for (QString &line : ini.lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return ini;
}

QByteArray serialized(const IniText &ini)
{
    const QString eol = ini.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    if (ini.bom)
        text.append(QChar(0xfeff));
    for (const QString &line : ini.lines) {
        text.append(line);
        text.append(eol);
    }
    return text.toUtf8();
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
KeyPlace findKey(const IniText &ini, const QString &section, const QString &key)
{
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString &line = ini.lines.at(i);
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
    if (!isValidSectionName(section) || !isValidKeyName(key))
        return defaultValue;
    const QString path = filePath(application);
    if (path.isEmpty())
        return defaultValue;
    const std::optional<IniText> ini = loadIni(path);
    if (!ini)
        return defaultValue;
    const KeyPlace place = findKey(*ini, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString &line = ini->lines.at(place.keyLine);
    return parsedValue(QStringView(line).mid(keySeparator(line) + 1));
}

bool IniSettingsStore::write(const QString &application, const QString &section, const QString &key,
                             const QString &value)
{
    if (!isValidSectionName(section) || !isValidKeyName(key))
        return false;
    const QString path = filePath(application);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    std::optional<IniText> ini = loadIni(path);
    if (!ini)
        return false;

    const KeyPlace place = findKey(*ini, section, key);
    if (place.keyLine >= 0) {
        // The key keeps its spelling and whatever spacing the file gave it.
        QString &line = ini->lines[place.keyLine];
        qsizetype valueStart = keySeparator(line) + 1;
        while (valueStart < line.size() &&
               (line.at(valueStart) == u' ' || line.at(valueStart) == u'\t'))
            ++valueStart;
        line = line.left(valueStart) + quoted(value);
    } else {
        const QString newLine = key + u'=' + quoted(value);
        if (place.sectionLine >= 0) {
            ini->lines.insert(place.insertAt, newLine);
        } else {
            if (!ini->lines.isEmpty() && !ini->lines.constLast().trimmed().isEmpty())
                ini->lines.append(QString());
            ini->lines.append(u'[' + section + u']');
            ini->lines.append(newLine);
        }
    }

    // Atomic: the old file stays as it was unless the new one is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = serialized(*ini);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
