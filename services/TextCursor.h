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

// Some locales put invisible direction marks into their date format (U+200F, U+061C), and the
// Persian AM/PM words hold a zero-width non-joiner. A user may or may not type them, so they
// are dropped from the typed text and from every locale text it is compared with alike.
QString withoutFormatCharacters(QStringView text);

// A read position in a text, with the small steps every reader needs.
class Cursor
{
public:
    // Digits are ASCII, and also the ten that start at nativeZero when the locale writes its
    // own (Arabic-Indic, Devanagari, Chakma and others).
    explicit Cursor(QStringView text, char32_t nativeZero = U'0')
        : m_text(text)
        , m_nativeZero(nativeZero)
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

    // Up to maxDigits digits; the caller checks what follows them.
    struct Number
    {
        int value = 0;
        int digits = 0;
    };
    std::optional<Number> digits(int maxDigits)
    {
        Number number;
        while (number.digits < maxDigits) {
            const auto digit = digitHere();
            if (!digit)
                break;
            number.value = number.value * 10 + digit->value;
            ++number.digits;
            m_pos += digit->units;
        }
        if (number.digits == 0)
            return std::nullopt;
        return number;
    }

private:
    struct Digit
    {
        int value;
        qsizetype units; // UTF-16 code units the digit takes
    };
    std::optional<Digit> digitHere() const
    {
        if (atEnd())
            return std::nullopt;
        const QChar c = peek();
        if (isAsciiDigit(c))
            return Digit{c.unicode() - u'0', 1};
        char32_t code = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && m_pos + 1 < m_text.size() &&
            m_text.at(m_pos + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, m_text.at(m_pos + 1));
            units = 2;
        }
        if (code >= m_nativeZero && code - m_nativeZero < 10)
            return Digit{static_cast<int>(code - m_nativeZero), units};
        return std::nullopt;
    }

    QStringView m_text;
    char32_t m_nativeZero;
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
    // The first of the locale's own ten digits; U'0' where it writes ASCII digits.
    char32_t zeroDigit = U'0';

    LocaleTexts();
};

} // namespace TextReading
