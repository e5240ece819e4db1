/*
 * The small reading kit behind NumberText and DateTimeText, and nothing else:
 * a read position in a text with the steps every reader needs, blanks, and
 * what the default locale contributes to reading dates and times. Callers of
 * the conversions include Conversions.h (or one of its two parts) instead.
 */
#pragma once

#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <utility>

namespace TextReading {

inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text without the blanks and tabs around it.
QStringView trimBlanks(QStringView text);

// Some locales put invisible direction marks into their date format; nobody types them, so
// they are dropped from the format and from the text alike.
QString withoutFormatCharacters(QStringView text);

// A read position in a text, with the small steps every reader needs.
class Cursor
{
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    QStringView rest() const { return m_text.sliced(m_pos); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void advance(qsizetype count) { m_pos = std::min(m_pos + count, m_text.size()); }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
    }

    bool take(QChar c)
    {
        if (atEnd() || peek().toCaseFolded() != c.toCaseFolded())
            return false;
        ++m_pos;
        return true;
    }

    bool take(QStringView word)
    {
        if (word.isEmpty() || !rest().startsWith(word, Qt::CaseInsensitive))
            return false;
        m_pos += word.size();
        return true;
    }

    // Up to maxDigits ASCII digits; the caller checks what follows them.
    struct Number
    {
        int value = 0;
        int digits = 0;
    };
    std::optional<Number> digits(int maxDigits)
    {
        Number number;
        while (number.digits < maxDigits && !atEnd() && isAsciiDigit(peek())) {
            number.value = number.value * 10 + (peek().unicode() - u'0');
            ++number.digits;
            ++m_pos;
        }
        if (number.digits == 0)
            return std::nullopt;
        return number;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// What the default locale contributes to reading dates and times.
struct LocaleTexts
{
    QLocale locale;
    // Each designator with whether it means PM, longest first so that "AM" is not read as
    // "A" followed by "M".
    QList<std::pair<QString, bool>> designators;
    QList<QChar> timeSeparators{u':'};
    bool designatorFirst = false;
    QString dateFormat;

    LocaleTexts();
};

} // namespace TextReading
