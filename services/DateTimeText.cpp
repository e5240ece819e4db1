/*
 * Dates and times are read by hand rather than through QDate/QTime::fromString
 * so that exactly the documented forms are accepted under every locale: the
 * locale supplies the short date format, the AM/PM texts and the time
 * separator; the rules for what makes a time or a date live here.
 */
#include "services/DateTimeText.h"

#include "services/TextCursor.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace TextReading;

namespace {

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
    Cursor cursor(text, texts.zeroDigit);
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

// The hundred years a two-digit year is read in start this many years before the present one.
constexpr int yearsBack = 80;

int yearFromDigits(const Cursor::Number &year, int presentYear)
{
    if (year.digits == 4)
        return year.value;
    const int first = presentYear - yearsBack;
    const int offset = (year.value - first) % 100;
    return first + (offset < 0 ? offset + 100 : offset);
}

// Matches one of the locale's month or day names, longest first; returns its 1-based index.
template <typename NameOf> std::optional<int> takeName(Cursor &cursor, int count, NameOf nameOf)
{
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 1; i <= count; ++i) {
        for (const QString &fullName : nameOf(i)) {
            const QString name = withoutFormatCharacters(fullName);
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
                                        const LocaleTexts &texts, int presentYear)
{
    Cursor cursor(text, texts.zeroDigit);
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
                year = yearFromDigits(*digits, presentYear);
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

std::optional<QDate> readDate(QStringView text, const LocaleTexts &texts, int presentYear)
{
    if (const auto date = readDateWithFormat(text, texts.dateFormat, texts, presentYear))
        return date;
    // ISO dates read under every locale, but only with a four-digit year.
    if (text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, isAsciiDigit))
        return readDateWithFormat(text, QStringLiteral("yyyy-M-d"), texts, presentYear);
    return std::nullopt;
}

struct DateAndTime
{
    QDate date;
    QTime time;
};

std::optional<DateAndTime> readDateTime(const QString &text, int presentYear)
{
    const QString cleaned = withoutFormatCharacters(text);
    const QStringView trimmed = trimBlanks(cleaned);
    if (trimmed.isEmpty())
        return std::nullopt;

    const LocaleTexts texts;
    // The date first: where the locale separates both dates and times with a point, 22.12.26
    // is a date rather than 22:12:26.
    if (const auto date = readDate(trimmed, texts, presentYear))
        return DateAndTime{*date, QTime(0, 0)};
    if (const auto time = readTime(trimmed, texts))
        return DateAndTime{Conversions::zeroDate(), *time};

    // A date, blanks, a time. Short date formats may hold blanks themselves, so every run of
    // blanks is tried as the boundary.
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        if (!isBlank(trimmed.at(i)) || isBlank(trimmed.at(i - 1)))
            continue;
        const auto date = readDate(trimBlanks(trimmed.first(i)), texts, presentYear);
        if (!date)
            continue;
        if (const auto time = readTime(trimBlanks(trimmed.sliced(i)), texts))
            return DateAndTime{*date, *time};
    }
    return std::nullopt;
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

QString formatMediumTime(const QString &text, int presentYear)
{
    const auto value = readDateTime(text, presentYear);
    return value ? formatMediumTime(value->time) : text;
}

QString dateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat).trimmed();
}

std::optional<QDateTime> textToDateTime(const QString &text, int presentYear)
{
    const auto value = readDateTime(text, presentYear);
    if (!value)
        return std::nullopt;
    const QDateTime local(value->date, value->time);
    if (local.isValid())
        return local;
    // A wall time that the clock skips when daylight saving starts: read it with the offset in
    // force before the jump, which lands as far past the jump as it was typed past its start
    // (2:30 AM on the spring day is 3:30 AM), the moment the clock shows then.
    const QDateTime dayBefore(value->date.addDays(-1), value->time);
    if (!dayBefore.isValid())
        return std::nullopt;
    const QDateTime moved = QDateTime(value->date, value->time, Qt::UTC)
                                .addSecs(-dayBefore.offsetFromUtc())
                                .toLocalTime();
    if (!moved.isValid())
        return std::nullopt;
    return moved;
}

std::optional<QTime> textToTimeOfDay(const QString &text, int presentYear)
{
    // Straight from the reading, so that no time zone rule can move the time of day.
    const auto value = readDateTime(text, presentYear);
    if (!value)
        return std::nullopt;
    return value->time;
}

} // namespace Conversions
