#include "services/IniText.h"

#include <cstddef>
#include <optional>

namespace {

// The escapes that stand for one character each, read by quoted() and unquoted() alike.
struct NamedEscape
{
    char16_t character;
    char16_t letter;
};
constexpr NamedEscape namedEscapes[] = {
    {u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'},
};

// The escapes by code, for what must be escaped and has no letter, each written for the
// characters in its range: \xHH for control characters (and read for any code up to FF, as a
// hand editor may use it), \uHHHH for a surrogate without its partner (and read for no other).
struct CodeEscape
{
    char16_t letter;
    int digits;
    char16_t lowest;
    char16_t highest;
};
constexpr CodeEscape codeEscapes[] = {
    {u'x', 2, 0x00, 0xff},
    {u'u', 4, 0xd800, 0xdfff},
};

// The first entry of the table that matches, or null.
template <typename Entry, std::size_t size, typename Match>
const Entry *findIn(const Entry (&table)[size], Match matches)
{
    for (const Entry &entry : table) {
        if (matches(entry))
            return &entry;
    }
    return nullptr;
}

const NamedEscape *namedEscapeFor(char16_t character)
{
    return findIn(namedEscapes,
                  [character](const NamedEscape &e) { return e.character == character; });
}

const NamedEscape *namedEscapeOf(char16_t letter)
{
    return findIn(namedEscapes, [letter](const NamedEscape &e) { return e.letter == letter; });
}

const CodeEscape *codeEscapeFor(char16_t character)
{
    return findIn(codeEscapes, [character](const CodeEscape &e) {
        return character >= e.lowest && character <= e.highest;
    });
}

const CodeEscape *codeEscapeOf(char16_t letter)
{
    return findIn(codeEscapes, [letter](const CodeEscape &e) { return e.letter == letter; });
}

bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7f;
}

// What has no letter of its own and cannot stand as itself in the file; a surrogate with its
// partner is seen before this.
bool needsCode(QChar c)
{
    return isControl(c.unicode()) || c.isSurrogate();
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasControlCharacter(QStringView name)
{
    for (QChar c : name) {
        if (isControl(c.unicode()))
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

void appendHex(QString &out, char16_t u, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.append(QLatin1Char(hex[(u >> shift) & 0x0f]));
}

} // namespace

// Lines end at LF (a CR before it belongs to the line end); bytes without any LF but with
// CRs have CR-only line ends. New lines take CR LF only when every line end is CR LF.
IniText::IniText(const QByteArray &bytes)
{
    qsizetype start = 0;
    // Checked on the bytes: QString::fromUtf8() drops a byte order mark silently.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        m_bom = bytes.first(3);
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
        m_lines.append(line);
    }
    const qsizetype lineFeeds = bytes.count('\n');
    if (crOnly)
        m_eol = "\r";
    else if (lineFeeds > 0 && bytes.count("\r\n") == lineFeeds)
        m_eol = "\r\n";
}

QByteArray IniText::render() const
{
    QByteArray bytes = m_bom;
    for (const Line &line : m_lines) {
        bytes.append(line.raw);
        bytes.append(line.end);
    }
    return bytes;
}

bool IniText::isStorableSection(QStringView name)
{
    return isUsableName(name) && !name.contains(u']');
}

bool IniText::isStorableKey(QStringView name)
{
    return isUsableName(name) && !name.contains(u'=') && !name.startsWith(u'[') &&
           !name.startsWith(u';') && !name.startsWith(u'#');
}

QString IniText::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    if (!isStorableSection(section) || !isStorableKey(key))
        return defaultValue;
    const KeyPlace place = findKey(section, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString &line = m_lines.at(place.keyLine).text;
    return unquoted(QStringView(line).mid(keySeparator(line) + 1));
}

bool IniText::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!isStorableSection(section) || !isStorableKey(key))
        return false;
    const QByteArray quotedValue = quoted(value).toUtf8();
    const KeyPlace place = findKey(section, key);
    if (place.keyLine >= 0) {
        // The key keeps its spelling and whatever spacing the file gave it.
        Line &line = m_lines[place.keyLine];
        qsizetype valueStart = line.raw.indexOf('=') + 1;
        while (valueStart < line.raw.size() &&
               (line.raw.at(valueStart) == ' ' || line.raw.at(valueStart) == '\t'))
            ++valueStart;
        line.raw = line.raw.left(valueStart) + quotedValue;
        line.text = QString::fromUtf8(line.raw);
        return true;
    }
    const QByteArray newLine = key.toUtf8() + '=' + quotedValue;
    if (place.sectionLine >= 0) {
        insertLine(place.insertAt, newLine);
        return true;
    }
    if (!m_lines.isEmpty() && !m_lines.constLast().text.trimmed().isEmpty())
        insertLine(m_lines.size(), QByteArray());
    insertLine(m_lines.size(), '[' + section.toUtf8() + ']');
    insertLine(m_lines.size(), newLine);
    return true;
}

// Every value survives as it is: a surrogate without its partner, which UTF-8 cannot carry,
// is escaped like a control character.
QString IniText::quoted(const QString &value)
{
    QString result;
    result.reserve(value.size() + 2);
    result.append(u'"');
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(value.at(++i));
        } else if (const NamedEscape *named = namedEscapeFor(u)) {
            result.append(u'\\');
            result.append(QChar(named->letter));
        } else if (const CodeEscape *code = needsCode(c) ? codeEscapeFor(u) : nullptr) {
            result.append(u'\\');
            result.append(QChar(code->letter));
            appendHex(result, u, code->digits);
        } else {
            result.append(c);
        }
    }
    result.append(u'"');
    return result;
}

QString IniText::unquoted(QStringView text)
{
    const QStringView trimmed = text.trimmed();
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
        const char16_t letter = trimmed.at(i + 1).unicode();
        if (const NamedEscape *named = namedEscapeOf(letter)) {
            value.append(QChar(named->character));
            ++i;
            continue;
        }
        // An escape by code with too few digits, or for a code outside its range, is text.
        const CodeEscape *code = codeEscapeOf(letter);
        const int character = code && i + 2 + code->digits <= trimmed.size()
                                  ? hexValue(trimmed.mid(i + 2, code->digits))
                                  : -1;
        if (character < 0 || character < code->lowest || character > code->highest) {
            value.append(c);
            continue;
        }
        value.append(QChar(char16_t(character)));
        i += 1 + code->digits;
    }
    return value;
}

IniText::KeyPlace IniText::findKey(const QString &section, const QString &key) const
{
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i).text;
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

void IniText::insertLine(qsizetype at, const QByteArray &raw)
{
    // Only the last line can lack a line end; a line after it needs one.
    if (at > 0 && m_lines.at(at - 1).end.isEmpty())
        m_lines[at - 1].end = m_eol;
    m_lines.insert(at, Line{raw, m_eol, QString::fromUtf8(raw)});
}
