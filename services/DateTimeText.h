/*
 * Dates and times as text: the "Medium time" format, the short date text,
 * and reading typed texts as dates and times. Everything follows the default
 * QLocale, which the program takes from the system and the tests fix to
 * English (United States). A reading that fails returns an empty optional;
 * callers treat that as the failure their own error handling reports.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace Conversions {

// The date that a time of day alone carries: 30 December 1899.
QDate zeroDate();

// Two-digit 12-hour hour, colon, two-digit minutes, blank, AM/PM designator: "07:30 PM".
// Seconds are dropped, not rounded; an invalid time gives the empty text.
QString formatMediumTime(const QTime &time);
QString formatMediumTime(const QDateTime &value);
// The text is first read as a date-time (as textToDateTime reads it); a text that does not read
// as one comes back unchanged.
QString formatMediumTime(const QString &text, int presentYear);

// The date in the locale's short form, with no time part and no blank in front.
QString dateText(const QDate &date);

// A date, a time of day, or a date, blanks and a time of day: "7:30 pm", "19:30",
// "19:30:45", "12/22/26", "12/22/2026 7:30 PM". Blanks and tabs around the text are ignored.
// Times are H:MM or H:MM:SS (0..23 hours; one or two digits for minutes and seconds), the
// same with an AM/PM designator (1..12 hours), or H with a designator ("7 PM"). A designator
// is the locale's AM/PM text or AM, PM, A, P in any case, with or without a blank before it.
// Dates follow the locale's short date format with a two- or four-digit year, or ISO yyyy-MM-dd.
// A two-digit year lies in the hundred years from 80 before presentYear to 19 after it (in 2026:
// 46..99 are 1946..1999, 00..45 are 2000..2045), so the present date, written with dateText,
// always reads back as itself, whatever the year the clock shows.
// Digits are ASCII or the locale's own (١٢/٢٢/٢٠٢٦), and invisible direction marks and joiners
// are ignored, so every text dateText and formatMediumTime write reads back under its locale.
// A time alone carries zeroDate(); a date alone carries 00:00:00. A bare number such as "7"
// or "730" is not a time and is refused, as is the empty text.
// A local time that daylight saving skips moves forward by the gap (2:30 AM on the spring day
// reads as 3:30 AM), so a reading that succeeds is always a valid date-time.
std::optional<QDateTime> textToDateTime(const QString &text, int presentYear);
// The same texts, keeping only the time of day.
std::optional<QTime> textToTimeOfDay(const QString &text, int presentYear);

} // namespace Conversions
