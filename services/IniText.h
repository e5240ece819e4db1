/*
 * The text of a settings file, apart from the file: parsed from its bytes,
 * looked up and changed by section and key, and rendered back to bytes.
 * IniSettingsStore (platform/files/) reads and writes the file around it.
 *
 *     ; comments and lines that mean nothing here are kept as they are
 *     [Startup]
 *     LastAlarm="   Alarm not set"
 *     Lastnum="555 \"home\" \\ 12"
 *
 * Section and key names match without regard to case ("StartUp" and
 * "Startup" are one section); the first match wins, for lookups and changes
 * alike, should a hand-edited file hold a section or key twice. The text is
 * UTF-8.
 *
 * Values are written in double quotes so that blanks at either end survive.
 * Inside the quotes a backslash starts an escape: \\ \" \n \r \t, \xHH
 * (exactly two hex digits) for any other control character (U+0000 to U+001F
 * and U+007F), and \uHHHH for a UTF-16 surrogate without its partner, which
 * UTF-8 cannot hold. Any other backslash is read as itself. Hand-edited values
 * without quotes are read as the rest of the line with blanks trimmed.
 *
 * Rendering gives back the parsed bytes exactly, whatever their encoding or
 * line ends; a change touches only the line of the key it sets, or adds lines
 * for a new key (and its section).
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class IniText
{
public:
    IniText() = default;
    // Any bytes at all: what is not a section or a key is kept as it is.
    explicit IniText(const QByteArray &bytes);

    QByteArray render() const;

    // Whether a name can be stored and found again: not empty, no blanks at its ends, no
    // control character, valid UTF-16, and nothing that would end or hide it in the file.
    static bool isStorableSection(QStringView name);
    static bool isStorableKey(QStringView name);

    // The value of the key, or defaultValue when it is missing or its name cannot be stored.
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;
    // Changes the key's line only, or adds the key (and its section) where it belongs; false,
    // and nothing changed, for a name that cannot be stored.
    bool setValue(const QString &section, const QString &key, const QString &value);

    // A value as the file holds it, and back: one table of escapes serves both.
    static QString quoted(const QString &value);
    // The value part of a "Key=Value" line (what follows the '='): a quoted value with its
    // escapes, up to the closing quote (an unclosed one runs to the end), or else the bare text.
    static QString unquoted(QStringView text);

private:
    // One line as it is in the bytes, and as text for matching names.
    struct Line
    {
        QByteArray raw; // without its line end
        QByteArray end; // "\n", "\r\n", "\r", or empty for a last line that has none
        QString text;
    };
    // Where a key sits: its line, or where a new one goes (the line after the last key of
    // the section, the section itself missing when sectionLine is -1).
    struct KeyPlace
    {
        qsizetype keyLine = -1;
        qsizetype sectionLine = -1;
        qsizetype insertAt = -1;
    };

    KeyPlace findKey(const QString &section, const QString &key) const;
    void insertLine(qsizetype at, const QByteArray &raw);

    QByteArray m_bom;
    QList<Line> m_lines;
    QByteArray m_eol = "\n"; // the line end that new lines take
};
