/*
 * The conversions behind Conversions.h. Texts are read by hand rather than
 * through QDate/QTime::fromString so that exactly the documented forms are
 * accepted under every locale: the locale supplies the short date format, the
 * AM/PM texts, the time separator and the decimal point; the rules for what
 * makes a time, a date or a number live here.
 */
#include "shell/services/Conversions.h"

#include <QList>
#include <QLocale>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Some locales put invisible direction marks into their date format; nobody types them, so
// they are dropped from the format and from the text alike.
QString withoutFormatCharacters(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format)
            result.append(c);
    }
    return result;
}

// A read position in a text, with the small steps every reader below needs.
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

    LocaleTexts()
        : dateFormat(locale.dateFormat(QLocale::ShortFormat))
    {
        // The locale's own texts, then the English ones that every user can type.
        for (const auto &[text, pm] :
             {std::pair{locale.amText(), false}, std::pair{locale.pmText(), true},
              std::pair{QStringLiteral("AM"), false}, std::pair{QStringLiteral("PM"), true},
              std::pair{QStringLiteral("A"), false}, std::pair{QStringLiteral("P"), true}}) {
            if (!text.isEmpty())
                designators.append({text, pm});
        }
        std::stable_sort(designators.begin(), designators.end(), [](const auto &a, const auto &b) {
            return a.first.size() > b.first.size();
        });

        const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
        designatorFirst = timeFormat.startsWith(u'a', Qt::CaseInsensitive);
        // Locales such as Finnish write 7.30; accept their separator beside the colon.
        const qsizetype hour = timeFormat.indexOf(u'h', 0, Qt::CaseInsensitive);
        if (hour >= 0) {
            qsizetype after = hour;
            while (after < timeFormat.size() && timeFormat.at(after).toLower() == u'h')
                ++after;
            if (after < timeFormat.size()) {
                const QChar separator = timeFormat.at(after);
                if (separator.isPunct() && separator != u'\'' && separator != u':')
                    timeSeparators.append(separator);
            }
        }
    }
};

// true for PM, false for AM, nullopt when the cursor is not at a designator.
std::optional<bool> takeDesignator(Cursor &cursor, const LocaleTexts &texts)
{
    for (const auto &[text, pm] : texts.designators) {
        if (cursor.take(text))
            return pm;
    }
    return std::nullopt;
}

bool takeTimeSeparator(Cursor &cursor, const LocaleTexts &texts)
{
    return std::any_of(texts.timeSeparators.cbegin(), texts.timeSeparators.cend(),
                       [&cursor](QChar separator) { return cursor.take(separator); });
}

// H:MM, H:MM:SS, either with an optional designator, or H with a designator.
std::optional<QTime> readTime(QStringView text, const LocaleTexts &texts)
{
    Cursor cursor(text);
    std::optional<bool> pm;
    if (texts.designatorFirst) {
        pm = takeDesignator(cursor, texts);
        cursor.skipBlanks();
    }

    const auto hourDigits = cursor.digits(2);
    if (!hourDigits)
        return std::nullopt;
    int hour = hourDigits->value;
    int minute = 0;
    int second = 0;
    bool hasMinutes = false;
    if (takeTimeSeparator(cursor, texts)) {
        const auto minuteDigits = cursor.digits(2);
        if (!minuteDigits)
            return std::nullopt;
        minute = minuteDigits->value;
        hasMinutes = true;
        if (takeTimeSeparator(cursor, texts)) {
            const auto secondDigits = cursor.digits(2);
            if (!secondDigits)
                return std::nullopt;
            second = secondDigits->value;
        }
    }

    cursor.skipBlanks();
    if (!pm && !cursor.atEnd())
        pm = takeDesignator(cursor, texts);
    if (!cursor.atEnd())
        return std::nullopt;

    // A bare number is not a time: "7" or "730" could as well be a count or a year.
    if (!hasMinutes && !pm)
        return std::nullopt;
    if (minute > 59 || second > 59)
        return std::nullopt;
    if (pm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*pm ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return QTime(hour, minute, second);
}

int yearFromDigits(const Cursor::Number &year)
{
    if (year.digits == 4)
        return year.value;
    return year.value < 30 ? 2000 + year.value : 1900 + year.value;
}

// Matches one of the locale's month or day names, longest first; returns its 1-based index.
template <typename NameOf> std::optional<int> takeName(Cursor &cursor, int count, NameOf nameOf)
{
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 1; i <= count; ++i) {
        for (const QString &name : nameOf(i)) {
            if (name.size() > bestLength && cursor.rest().startsWith(name, Qt::CaseInsensitive)) {
                best = i;
                bestLength = name.size();
            }
        }
    }
    if (best == 0)
        return std::nullopt;
    cursor.advance(bestLength);
    return best;
}

// Reads a date laid out by a Qt date format: d/dd day, M/MM month, MMM/MMMM month name,
// ddd/dddd day name (read and ignored), yy/yyyy year. Either year field takes two or four
// digits, so 12/22/2026 reads where the locale writes 12/22/26 and the other way round.
// A blank in the format stands for any run of blanks, or none.
std::optional<QDate> readDateWithFormat(QStringView text, const QString &format,
                                        const LocaleTexts &texts)
{
    Cursor cursor(text);
    std::optional<int> day;
    std::optional<int> month;
    std::optional<int> year;
    bool quoted = false;

    for (qsizetype i = 0; i < format.size();) {
        const QChar f = format.at(i);
        if (f == u'\'') {
            // '' is a literal quote both inside and outside quoted text.
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                if (!cursor.take(f))
                    return std::nullopt;
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (!quoted && (f == u'd' || f == u'M' || f == u'y')) {
            qsizetype run = 0;
            while (i + run < format.size() && format.at(i + run) == f)
                ++run;
            i += run;
            if (f == u'y') {
                const auto digits = cursor.digits(4);
                if (!digits || (digits->digits != 2 && digits->digits != 4))
                    return std::nullopt;
                year = yearFromDigits(*digits);
            } else if (run <= 2) {
                const auto digits = cursor.digits(2);
                if (!digits)
                    return std::nullopt;
                (f == u'd' ? day : month) = digits->value;
            } else if (f == u'M') {
                month = takeName(cursor, 12, [&texts](int m) {
                    const QLocale &l = texts.locale;
                    return QStringList{l.monthName(m, QLocale::LongFormat),
                                       l.monthName(m, QLocale::ShortFormat),
                                       l.standaloneMonthName(m, QLocale::LongFormat),
                                       l.standaloneMonthName(m, QLocale::ShortFormat)};
                });
                if (!month)
                    return std::nullopt;
            } else {
                const auto weekday = takeName(cursor, 7, [&texts](int d) {
                    const QLocale &l = texts.locale;
                    return QStringList{l.dayName(d, QLocale::LongFormat),
                                       l.dayName(d, QLocale::ShortFormat)};
                });
                if (!weekday)
                    return std::nullopt;
            }
            continue;
        }
        if (isBlank(f))
            cursor.skipBlanks();
        else if (f.category() != QChar::Other_Format && !cursor.take(f))
            return std::nullopt;
        ++i;
    }

    if (!cursor.atEnd() || !day || !month || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> readDate(QStringView text, const LocaleTexts &texts)
{
    if (const auto date = readDateWithFormat(text, texts.dateFormat, texts))
        return date;
    // ISO dates read under every locale, but only with a four-digit year.
    if (text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, isAsciiDigit))
        return readDateWithFormat(text, QStringLiteral("yyyy-M-d"), texts);
    return std::nullopt;
}

struct DateAndTime
{
    QDate date;
    QTime time;
};

std::optional<DateAndTime> readDateTime(const QString &text)
{
    const QString cleaned = withoutFormatCharacters(text);
    const QStringView trimmed = trimBlanks(cleaned);
    if (trimmed.isEmpty())
        return std::nullopt;

    const LocaleTexts texts;
    // The date first: where the locale separates both dates and times with a point, 22.12.26
    // is a date rather than 22:12:26.
    if (const auto date = readDate(trimmed, texts))
        return DateAndTime{*date, QTime(0, 0)};
    if (const auto time = readTime(trimmed, texts))
        return DateAndTime{Conversions::zeroDate(), *time};

    // A date, blanks, a time. Short date formats may hold blanks themselves, so every run of
    // blanks is tried as the boundary.
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        if (!isBlank(trimmed.at(i)) || isBlank(trimmed.at(i - 1)))
            continue;
        const auto date = readDate(trimBlanks(trimmed.first(i)), texts);
        if (!date)
            continue;
        if (const auto time = readTime(trimBlanks(trimmed.sliced(i)), texts))
            return DateAndTime{*date, *time};
    }
    return std::nullopt;
}

// Whether "intPart.fracPart" times 10^exponent is below one, for telling an underflow from an
// overflow once the conversion has reported one of them.
bool isBelowOne(const QByteArray &intPart, const QByteArray &fracPart, long long exponent)
{
    qsizetype leading = 0;
    while (leading < intPart.size() && intPart.at(leading) == '0')
        ++leading;
    long long order;
    if (leading < intPart.size()) {
        order = static_cast<long long>(intPart.size() - leading) + exponent;
    } else {
        qsizetype zeros = 0;
        while (zeros < fracPart.size() && fracPart.at(zeros) == '0')
            ++zeros;
        order = exponent - static_cast<long long>(zeros);
    }
    return order <= 0;
}

std::optional<double> readNumber(const QString &text)
{
    const QLocale locale;
    const QString decimalPoint = locale.decimalPoint();
    const QString negativeSign = locale.negativeSign();
    const QString positiveSign = locale.positiveSign();

    Cursor cursor(trimBlanks(text));
    bool negative = false;
    if (cursor.take(u'-') || cursor.take(negativeSign))
        negative = true;
    else if (!cursor.take(u'+'))
        cursor.take(positiveSign);

    const auto takeDigits = [&cursor] {
        QByteArray digits;
        while (!cursor.atEnd() && isAsciiDigit(cursor.peek())) {
            digits.append(static_cast<char>(cursor.peek().toLatin1()));
            cursor.advance(1);
        }
        return digits;
    };

    const QByteArray intPart = takeDigits();
    QByteArray fracPart;
    if (cursor.take(u'.') || cursor.take(decimalPoint))
        fracPart = takeDigits();
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;

    bool negativeExponent = false;
    QByteArray expPart;
    if (cursor.take(u'e')) {
        if (cursor.take(u'-'))
            negativeExponent = true;
        else
            cursor.take(u'+');
        expPart = takeDigits();
        if (expPart.isEmpty())
            return std::nullopt;
    }
    if (!cursor.atEnd())
        return std::nullopt;

    QByteArray canonical;
    if (negative)
        canonical += '-';
    canonical += intPart.isEmpty() ? QByteArray("0") : intPart;
    if (!fracPart.isEmpty())
        canonical += '.' + fracPart;
    if (!expPart.isEmpty())
        canonical += (negativeExponent ? "e-" : "e") + expPart;

    // std::from_chars ignores the C library locale, which Qt sets from the system.
    double value = 0.0;
    const char *const first = canonical.constData();
    const char *const last = first + canonical.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Saturate the exponent: only its rough size matters here.
        long long exponent = 0;
        for (const char digit : expPart) {
            exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
        }
        if (negativeExponent)
            exponent = -exponent;
        if (!isBelowOne(intPart, fracPart, exponent))
            return std::nullopt;
        // Too small to represent: the nearest double is zero.
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

namespace Conversions {

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QString formatMediumTime(const QTime &time)
{
    if (!time.isValid())
        return QString();
    const QLocale locale;
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

QString formatMediumTime(const QDateTime &value)
{
    return formatMediumTime(value.time());
}

QString formatMediumTime(const QString &text)
{
    const auto value = readDateTime(text);
    return value ? formatMediumTime(value->time) : text;
}

QString dateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat).trimmed();
}

std::optional<QDateTime> textToDateTime(const QString &text)
{
    const auto value = readDateTime(text);
    if (!value)
        return std::nullopt;
    return QDateTime(value->date, value->time);
}

std::optional<QTime> textToTimeOfDay(const QString &text)
{
    // Straight from the reading, so that no time zone rule can move the time of day.
    const auto value = readDateTime(text);
    if (!value)
        return std::nullopt;
    return value->time;
}

std::optional<std::int16_t> textToInt16(const QString &text)
{
    const auto value = readNumber(text);
    // Range first, so that a huge value never reaches the integer conversion.
    if (!value || !(*value > -32769.0 && *value < 32768.0))
        return std::nullopt;
    const double rounded = roundHalfToEven(*value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<double> textToNumber(const QString &text)
{
    return readNumber(text);
}

QString intToText(std::int64_t value)
{
    return QString::number(value);
}

} // namespace Conversions
