/*
 * The text conversions on arbitrary text, under a handful of locales and on
 * New York time, so that skipped and repeated hours come up. An input is one
 * byte, then the text. Of that byte, the low three bits pick the locale, the
 * next four the present year that two-digit years are read around (0: 2026,
 * 1 to 15: 1950 to 2150), and the top bit whether the text is UTF-8 or UTF-16
 * (little-endian, so that unpaired surrogates and NULs come up).
 *
 * For each text:
 * - nothing crashes;
 * - a successful textToDateTime is a valid date-time, and the time of day of
 *   the same text reads too;
 * - formatMediumTime of the text is that of its time of day, or the text
 *   unchanged when it does not read;
 * - formatMediumTime of a time that read reads back, and so does dateText of
 *   its date where that lies in the hundred years around the present one;
 * - textToInt16 agrees with textToNumber, and intToText of it reads back.
 */
#include "FuzzText.h"

#include "services/Conversions.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

QList<QLocale> locales;

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "conversions invariant broken: %s (locale %s, text \"%s\")\n", what,
                 qPrintable(QLocale().name()), text.toUtf8().constData());
    std::abort();
}

void checkDateTime(const QString &text, int presentYear)
{
    const std::optional<QDateTime> value = Conversions::textToDateTime(text, presentYear);
    const std::optional<QTime> timeOfDay = Conversions::textToTimeOfDay(text, presentYear);
    const QString medium = Conversions::formatMediumTime(text, presentYear);
    if (!value) {
        if (timeOfDay)
            fail("a time of day read from a text that is no date-time", text);
        if (medium != text)
            fail("an unreadable text was not left as it was", text);
        return;
    }
    if (!value->isValid())
        fail("a date-time read as valid is not", text);
    if (!timeOfDay || !timeOfDay->isValid())
        fail("a date-time read, but not its time of day", text);
    if (medium != Conversions::formatMediumTime(*timeOfDay))
        fail("the Medium time of the text is not that of its time", text);

    const std::optional<QTime> back = Conversions::textToTimeOfDay(medium, presentYear);
    if (!back || back->hour() != timeOfDay->hour() || back->minute() != timeOfDay->minute())
        fail("the Medium time does not read back", text);

    // A short date may carry a two-digit year, which reads within the hundred years from 80
    // before the present year to 19 after it.
    const QDate date = value->date();
    if (date.year() >= presentYear - 80 && date.year() <= presentYear + 19) {
        const std::optional<QDateTime> dateBack =
            Conversions::textToDateTime(Conversions::dateText(date), presentYear);
        if (!dateBack || dateBack->date() != date)
            fail("the date text does not read back", text);
    }
}

void checkNumbers(const QString &text)
{
    const std::optional<std::int16_t> integer = Conversions::textToInt16(text);
    const std::optional<double> number = Conversions::textToNumber(text);
    if (integer) {
        if (!number)
            fail("an integer read from a text that is no number", text);
        // Up to half a unit off, plus what the double itself loses near the half.
        if (std::fabs(*number - *integer) > 0.5 + 1e-9)
            fail("the integer is not the nearest one", text);
        if (Conversions::textToInt16(Conversions::intToText(*integer)) != integer)
            fail("the integer text does not read back", text);
        return;
    }
    if (!number)
        return;
    // Clear of the halves, a double in range tells which integer the text rounds to.
    const double fraction = *number - std::floor(*number);
    if (*number > -32768.4 && *number < 32767.4 && std::fabs(fraction - 0.5) > 1e-6)
        fail("a number in range was refused as an integer", text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // New York time, set before Qt first reads the zone: it has both daylight-saving changes.
    qputenv("TZ", "America/New_York");
    tzset();
    locales = {QLocale(QLocale::English, QLocale::UnitedStates),
               QLocale(QLocale::German, QLocale::Germany),
               QLocale(QLocale::Finnish, QLocale::Finland),
               QLocale(QLocale::Persian, QLocale::Iran),
               QLocale(QLocale::Arabic, QLocale::Egypt),
               QLocale(QLocale::Korean, QLocale::SouthKorea),
               QLocale(QLocale::Chakma, QLocale::Bangladesh),
               QLocale(QLocale::Nepali, QLocale::Nepal)};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    QLocale::setDefault(locales.at((choice & 0x07) % locales.size()));
    const int yearPick = (choice >> 3) & 0x0f;
    const int presentYear = yearPick == 0 ? 2026 : 1950 + (yearPick - 1) * 200 / 14;
    const QString text = fuzzText(data, size);

    checkDateTime(text, presentYear);
    checkNumbers(text);
    return 0;
}
