/*
 * Table tests for the date and time texts. Every handler that shows a clock
 * label or parses a typed alarm time relies on them, so the rows pin down
 * which texts are accepted, how they are formatted and which are refused.
 * The locale is fixed to English (United States).
 */
#include "TestSuite.h"

#include "services/DateTimeText.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <ctime>

// Calls the text functions in Conversions directly, without any window. The present year is passed
// in as an argument, so results for two-digit years do not depend on the day the tests run. Tests
// that need another locale or time zone change it for the whole process and must put it back
// before the next one.
class tst_DateTimeText : public TestSuite
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot instead of the base class's slot of the same name, so the base
    // set-up runs only if it is called from here.
    void initTestCase();

    void mediumTimeFromTime_data();
    void mediumTimeFromTime();
    void mediumTimeFromDateTime();
    void mediumTimeFromText_data();
    void mediumTimeFromText();
    void textToDateTimeAccepted_data();
    void textToDateTimeAccepted();
    void textToDateTimeRefused_data();
    void textToDateTimeRefused();
    void timeOfDay_data();
    void timeOfDay();
    void twoDigitYears_data();
    void twoDigitYears();
    void dateText_data();
    void dateText();
    void dottedDateLocale();
    void pointTimeSeparatorLocale();
    void localeTextsReadBack_data();
    void localeTextsReadBack();
    // Goes through all locales Qt knows in one run, collecting failures instead of using one data
    // row per locale.
    void everyLocaleReadsBackWhatItWrites();
    void daylightSavingGapMovesForward_data();
    void daylightSavingGapMovesForward();

private:
    // The date carried by a result when the text holds only a time: "19:30" reads as 30 December
    // 1899, 19:30.
    static QDate zero() { return QDate(1899, 12, 30); }
    // The year the tables are read in, unless a row says otherwise.
    static constexpr int present = 2026;
};

void tst_DateTimeText::initTestCase()
{
    TestSuite::initTestCase();
}

// The hour is always two digits on a 12-hour clock, so hour 0 and hour 12 both show as 12 and only
// the designator tells them apart.
void tst_DateTimeText::mediumTimeFromTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("evening") << QTime(19, 30) << "07:30 PM";
    QTest::newRow("just after midnight") << QTime(0, 3) << "12:03 AM";
    QTest::newRow("midnight") << QTime(0, 0) << "12:00 AM";
    QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
    QTest::newRow("morning, hour padded") << QTime(1, 5) << "01:05 AM";
    // Rounding would turn 11:59:59 into 12:00 PM and so change the designator as well.
    QTest::newRow("seconds are dropped, not rounded") << QTime(11, 59, 59) << "11:59 AM";
    QTest::newRow("last minute of the day") << QTime(23, 59, 59) << "11:59 PM";
}

void tst_DateTimeText::mediumTimeFromTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::formatMediumTime(time), expected);
}

// The QDateTime overload must ignore the date and drop the 45 seconds, just as the QTime one drops
// seconds.
void tst_DateTimeText::mediumTimeFromDateTime()
{
    const QDateTime value(QDate(2026, 12, 22), QTime(19, 30, 45));
    QCOMPARE(Conversions::formatMediumTime(value), QStringLiteral("07:30 PM"));
}

// Text that reads as a date or time is rewritten in the Medium form. Anything else comes back
// exactly as given, so a caller cannot tell from the result alone whether the text was understood.
void tst_DateTimeText::mediumTimeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower-case designator") << "7:30 pm"
                                           << "07:30 PM";
    QTest::newRow("24-hour with seconds") << "19:30:45"
                                          << "07:30 PM";
    QTest::newRow("date and time keeps the time") << "12/22/26 7:30 AM"
                                                  << "07:30 AM";
    // A date without a time counts as midnight, hence 12:00 AM rather than the text unchanged.
    QTest::newRow("date alone is midnight") << "12/22/26"
                                            << "12:00 AM";
    QTest::newRow("unreadable comes back unchanged") << "abc"
                                                     << "abc";
    // The leading blanks must survive: trimming done while parsing may not leak into the returned
    // text.
    QTest::newRow("status text comes back unchanged") << "   Alarm not set"
                                                      << "   Alarm not set";
    QTest::newRow("out-of-range time comes back unchanged") << "25:00"
                                                            << "25:00";
    QTest::newRow("empty comes back empty") << ""
                                            << "";
}

void tst_DateTimeText::mediumTimeFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::formatMediumTime(text, present), expected);
}

// Three kinds of text are accepted: a time alone, a date alone, and a date followed by a time. The
// rows are grouped in that order.
void tst_DateTimeText::textToDateTimeAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    // Expected value for a time alone, placed on the zero date.
    const auto at = [](int h, int m, int s = 0) { return QDateTime(zero(), QTime(h, m, s)); };
    // Expected value for a text with a date; without a time argument it is midnight of that day.
    const auto on = [](int y, int mo, int d, QTime t = QTime(0, 0)) {
        return QDateTime(QDate(y, mo, d), t);
    };

    QTest::newRow("time: lower-case pm") << "7:30 pm" << at(19, 30);
    QTest::newRow("time: upper-case PM") << "7:30 PM" << at(19, 30);
    QTest::newRow("time: designator without blank") << "7:30pm" << at(19, 30);
    // One letter is enough as designator, in either case and with or without a blank before it.
    QTest::newRow("time: single-letter designator") << "7:30 p" << at(19, 30);
    QTest::newRow("time: single letter, no blank") << "7:30A" << at(7, 30);
    QTest::newRow("time: 24-hour") << "19:30" << at(19, 30);
    QTest::newRow("time: 24-hour with seconds") << "19:30:45" << at(19, 30, 45);
    QTest::newRow("time: seconds without designator") << "7:30:59" << at(7, 30, 59);
    QTest::newRow("time: seconds with designator") << "12:30:15 am" << at(0, 30, 15);
    QTest::newRow("time: padded hour with AM") << "07:30 AM" << at(7, 30);
    QTest::newRow("time: late evening") << "11:58 PM" << at(23, 58);
    // 12 is the one hour that does not follow the add-12-for-PM rule: 12 AM is hour 0 and 12 PM
    // stays hour 12.
    QTest::newRow("time: 12 AM is midnight") << "12:00 AM" << at(0, 0);
    QTest::newRow("time: 12 PM is noon") << "12:00 PM" << at(12, 0);
    QTest::newRow("time: hour zero without designator") << "0:00" << at(0, 0);
    QTest::newRow("time: one-digit minutes") << "7:5" << at(7, 5);
    // The designator is what makes a lone hour a time; the bare "7" is among the refused texts.
    QTest::newRow("time: hour and designator only") << "7 AM" << at(7, 0);
    QTest::newRow("time: hour and designator, no blank") << "7PM" << at(19, 0);
    QTest::newRow("time: 12 PM hour only") << "12 PM" << at(12, 0);
    QTest::newRow("time: blanks and tabs around") << " \t7:30\t " << at(7, 30);

    QTest::newRow("date: locale short form") << "12/22/26" << on(2026, 12, 22);
    QTest::newRow("date: four-digit year") << "12/22/2026" << on(2026, 12, 22);
    QTest::newRow("date: one-digit month and day") << "1/5/26" << on(2026, 1, 5);
    QTest::newRow("date: padded month and day") << "01/05/26" << on(2026, 1, 5);
    QTest::newRow("date: leap day") << "2/29/24" << on(2024, 2, 29);
    // The ISO form is read beside the locale's own short form, here under a locale that writes
    // month/day/year.
    QTest::newRow("date: ISO") << "2026-12-22" << on(2026, 12, 22);

    QTest::newRow("date and time: short date, 12-hour")
        << "12/22/26 7:30 PM" << on(2026, 12, 22, QTime(19, 30));
    QTest::newRow("date and time: several blanks, seconds")
        << "12/22/2026   19:30:45" << on(2026, 12, 22, QTime(19, 30, 45));
    QTest::newRow("date and time: ISO date")
        << "2026-12-22 07:30 AM" << on(2026, 12, 22, QTime(7, 30));
}

// The optional is checked before it is dereferenced; QVERIFY returns from the test when it is
// empty.
void tst_DateTimeText::textToDateTimeAccepted()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> result = Conversions::textToDateTime(text, present);
    QVERIFY(result.has_value());
    // Date and time separately: the local time zone must not decide the outcome.
    QCOMPARE(result->date(), expected.date());
    QCOMPARE(result->time(), expected.time());
}

// Refusal means an empty optional, never a partly read value. Many rows differ from an accepted
// text by one detail, which marks where the limit lies.
void tst_DateTimeText::textToDateTimeRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << "  \t ";
    // Without a colon or designator nothing shows that a number is meant as a time, whatever its
    // size.
    QTest::newRow("bare number is not a time") << "7";
    QTest::newRow("bare number is not a time: 730") << "730";
    QTest::newRow("two numbers") << "7 30";
    QTest::newRow("letters") << "abc";
    QTest::newRow("hour past 23") << "25:00";
    QTest::newRow("hour 24") << "24:00";
    QTest::newRow("minutes past 59") << "7:60";
    QTest::newRow("seconds past 59") << "7:30:60";
    QTest::newRow("three-digit hour") << "123:30";
    QTest::newRow("three-digit minutes") << "7:300";
    QTest::newRow("four time fields") << "7:30:45:10";
    QTest::newRow("missing minutes") << "7:";
    QTest::newRow("missing hour") << ":30";
    // Beside a designator the hour must be 1 to 12, so 13 and 0 are refused here although both are
    // good hours on the 24-hour clock.
    QTest::newRow("13 with designator") << "13:00 PM";
    QTest::newRow("0 with designator") << "0:30 AM";
    QTest::newRow("unknown designator") << "7:30 xm";
    QTest::newRow("designator with trailing letters") << "7:30 pmx";
    QTest::newRow("two designators") << "7:30 AM PM";
    QTest::newRow("trailing garbage after time") << "7:30 abc";
    QTest::newRow("trailing garbage after date") << "12/22/26 x";
    // What follows a date has to be a time by the same rules as a time alone, and a bare 7 is not
    // one.
    QTest::newRow("bare number after date") << "12/22/26 7";
    QTest::newRow("time before date") << "7:30 PM 12/22/26";
    QTest::newRow("day not in month") << "2/30/26";
    QTest::newRow("no leap day") << "2/29/25";
    // The first field is the month in this locale. The text is not tried again as day/month, which
    // would make it 13 January.
    QTest::newRow("month 13") << "13/1/26";
    QTest::newRow("three-digit year") << "12/22/026";
    QTest::newRow("date without year") << "12/22";
    // The ISO form needs all four digits of the year; the rule for two-digit years applies only to
    // the locale's form.
    QTest::newRow("ISO with two-digit year") << "26-12-22";
    // Digits of another script are refused under the US locale, while the Egyptian Arabic rows
    // further down accept the same kind of digits.
    QTest::newRow("digits this locale does not write") << QStringLiteral("\u0661/\u0665/26");
}

// Both functions must refuse the same texts, so a caller may use either one to test whether a text
// is readable.
void tst_DateTimeText::textToDateTimeRefused()
{
    QFETCH(QString, text);

    QCOMPARE(Conversions::textToDateTime(text, present), std::nullopt);
    QCOMPARE(Conversions::textToTimeOfDay(text, present), std::nullopt);
}

// Takes only the time part of what textToDateTime reads. Seconds are kept here, unlike in the
// Medium text, and a date alone gives midnight.
void tst_DateTimeText::timeOfDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("time alone") << "7:30 pm" << QTime(19, 30);
    QTest::newRow("seconds kept") << "19:30:45" << QTime(19, 30, 45);
    QTest::newRow("date alone is midnight") << "12/22/26" << QTime(0, 0);
    QTest::newRow("date is dropped") << "12/22/26 11:58 PM" << QTime(23, 58);
}

void tst_DateTimeText::timeOfDay()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);

    const std::optional<QTime> result = Conversions::textToTimeOfDay(text, present);
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
}

// The window moves with the present year. For 2026 it runs from 1946 to 2045, so 46 is 1946 but 45
// is 2045.
void tst_DateTimeText::twoDigitYears_data()
{
    QTest::addColumn<int>("presentYear");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: refused

    // The hundred years from 80 before the present year to 19 after it.
    QTest::newRow("2026: 75 is 1975") << 2026 << "6/15/75" << QDate(1975, 6, 15);
    QTest::newRow("2026: 46, the first year, is 1946") << 2026 << "1/5/46" << QDate(1946, 1, 5);
    QTest::newRow("2026: 45, the last year, is 2045") << 2026 << "1/5/45" << QDate(2045, 1, 5);
    QTest::newRow("2026: 00 is 2000") << 2026 << "2/29/00" << QDate(2000, 2, 29);
    QTest::newRow("2026: 99 is 1999") << 2026 << "1/5/99" << QDate(1999, 1, 5);
    QTest::newRow("2030: its own year") << 2030 << "6/15/30" << QDate(2030, 6, 15);
    // For 2070 the window is 1990 to 2089: 75 can only be 2075, and 90 falls on its first year,
    // 1990.
    QTest::newRow("2070: 75 is 2075") << 2070 << "6/15/75" << QDate(2075, 6, 15);
    QTest::newRow("2070: 90 is 1990") << 2070 << "1/5/90" << QDate(1990, 1, 5);
    QTest::newRow("2100: 00 is 2100") << 2100 << "1/1/00" << QDate(2100, 1, 1);
    // For 2100 the window is 2020 to 2119, so 20 and 19 lie at its two ends, 99 years apart.
    QTest::newRow("2100: 20 is 2020") << 2100 << "1/1/20" << QDate(2020, 1, 1);
    QTest::newRow("2100: 19 is 2119") << 2100 << "1/1/19" << QDate(2119, 1, 1);
    // 2100 is no leap year, so what is a leap day today is no date then.
    QTest::newRow("2100: 2/29/00 is no date") << 2100 << "2/29/00" << QDate();
    // For 1950 the window is 1870 to 1969, which puts 70 a century before most readers would
    // expect it.
    QTest::newRow("1950: 69 is 1969") << 1950 << "1/5/69" << QDate(1969, 1, 5);
    QTest::newRow("1950: 70 is 1870") << 1950 << "1/5/70" << QDate(1870, 1, 5);
    // 1930 lies outside the window for 2100 (2020 to 2119), yet it is kept because the century was
    // typed.
    QTest::newRow("four digits mean themselves") << 2100 << "1/5/1930" << QDate(1930, 1, 5);
    QTest::newRow("ISO keeps its year") << 2150 << "1999-07-04" << QDate(1999, 7, 4);
}

void tst_DateTimeText::twoDigitYears()
{
    QFETCH(int, presentYear);
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const std::optional<QDateTime> result = Conversions::textToDateTime(text, presentYear);
    // An invalid QDate in the row stands for a refusal, so the result must be empty; the return
    // keeps the checks below from reading it.
    if (!expected.isValid()) {
        QCOMPARE(result, std::nullopt);
        return;
    }
    QVERIFY(result.has_value());
    QCOMPARE(result->date(), expected);
}

// The US short form pads neither month nor day but always writes the year with two digits.
void tst_DateTimeText::dateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two-digit month and day") << QDate(2026, 12, 22) << "12/22/26";
    QTest::newRow("one-digit month and day, year padded") << QDate(2001, 1, 5) << "1/5/01";
    QTest::newRow("last century") << QDate(1999, 7, 4) << "7/4/99";
}

void tst_DateTimeText::dateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    // The text loses the century, so it is read back with the date's own year as the present. That
    // year is always inside its own window: 99 read in 1999 gives 1999 again.
    QCOMPARE(Conversions::dateText(date), expected);
    // The program writes dates with dateText and reads them back later.
    const std::optional<QDateTime> readBack = Conversions::textToDateTime(expected, date.year());
    QVERIFY(readBack.has_value());
    QCOMPARE(readBack->date(), date);
}

// The locale's short form decides the order and separators of the fields. The same date is
// accepted with points and refused with slashes, and dateText pads day and month as German does.
void tst_DateTimeText::dottedDateLocale()
{
    // A German system writes dd.MM.yy; the US form is then no date.
    const auto restore = TestSuite::inLocale(QLocale(QLocale::German, QLocale::Germany));

    QCOMPARE(Conversions::textToDateTime(QStringLiteral("22.12.26 19:30"), present)->date(),
             QDate(2026, 12, 22));
    QCOMPARE(Conversions::textToDateTime(QStringLiteral("12/22/26"), present), std::nullopt);
    QCOMPARE(Conversions::dateText(QDate(2026, 7, 1)), QStringLiteral("01.07.26"));
}

// A point separates both times and dates here, so the number of fields has to decide: "7.30" is a
// time, "22.12.26" a date. The colon form of a time still works beside it.
void tst_DateTimeText::pointTimeSeparatorLocale()
{
    // Finnish writes 7.30 for a time and 22.12.2026 for a date: three fields read as a date.
    const auto restore = TestSuite::inLocale(QLocale(QLocale::Finnish, QLocale::Finland));

    QCOMPARE(Conversions::textToTimeOfDay(QStringLiteral("7.30"), present), QTime(7, 30));
    QCOMPARE(Conversions::textToTimeOfDay(QStringLiteral("19:30"), present), QTime(19, 30));
    const std::optional<QDateTime> date =
        Conversions::textToDateTime(QStringLiteral("22.12.26"), present);
    QVERIFY(date.has_value());
    QCOMPARE(date->date(), QDate(2026, 12, 22));
    QCOMPARE(date->time(), QTime(0, 0));
}

// Texts as other locales write them, with native digits, invisible marks and their own
// designators. Each row names its locale, and the escapes keep the invisible characters visible in
// the source.
void tst_DateTimeText::localeTextsReadBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QLocale persian(QLocale::Persian, QLocale::Iran);
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);

    // The Persian AM word holds a zero-width non-joiner: "قبل‌ازظهر".
    QTest::newRow("fa_IR: Medium time with the AM word")
        << persian << QStringLiteral("07:30 \u0642\u0628\u0644\u200c\u0627\u0632\u0638\u0647\u0631")
        << QDateTime(zero(), QTime(7, 30));
    // The same word as in the row above, only without U+200C. Both spellings must match, since a
    // user may leave out a character that cannot be seen.
    QTest::newRow("fa_AF: AM word typed without the joiner")
        << QLocale(QLocale::Persian, QLocale::Afghanistan)
        << QStringLiteral("07:30 \u0642\u0628\u0644\u0627\u0632\u0638\u0647\u0631")
        << QDateTime(zero(), QTime(7, 30));
    // The year comes first in this form: the fields are 1930, 1 and 2, and the date is 2 January.
    QTest::newRow("fa_IR: Persian digits in a date")
        << persian << QStringLiteral("\u06f1\u06f9\u06f3\u06f0/\u06f1/\u06f2")
        << QDateTime(QDate(1930, 1, 2), QTime(0, 0));
    // U+200F stands between digits and slashes and has to be skipped. The day comes first, so 1
    // and 12 mean 1 December, not 12 January.
    QTest::newRow("ar_EG: Arabic-Indic digits with right-to-left marks")
        << arabic << QStringLiteral("\u0661\u200f/\u0661\u0662\u200f/\u0662\u0660\u0662\u0666")
        << QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    // U+061C does the same job as U+200F in the row above and must be skipped as well.
    QTest::newRow("ar_EG: Arabic letter marks instead")
        << arabic
        << QStringLiteral("\u0662\u0662\u061c/\u0661\u0662\u061c/\u0662\u0660\u0662\u0666")
        << QDateTime(QDate(2026, 12, 22), QTime(0, 0));
    // Accepting native digits must not shut out the ASCII ones; both are read in the same locale.
    QTest::newRow("ar_EG: ASCII digits still read")
        << arabic << "22/12/2026" << QDateTime(QDate(2026, 12, 22), QTime(0, 0));
    QTest::newRow("ar_EG: native digits in a time")
        << arabic << QStringLiteral("\u0667:\u0663\u0660") << QDateTime(zero(), QTime(7, 30));
    // Chakma digits lie outside the Basic Multilingual Plane: two UTF-16 units each.
    QTest::newRow("ccp_BD: digits beyond the BMP")
        << QLocale(QLocale::Chakma, QLocale::Bangladesh)
        << QStringLiteral("\U00011138\U00011138/\U00011137\U00011138/\U00011138\U0001113C")
        << QDateTime(QDate(2026, 12, 22), QTime(0, 0));
}

// Date and time are compared separately, as in the other tests, so the time zone of the machine
// does not matter.
void tst_DateTimeText::localeTextsReadBack()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const auto restore = TestSuite::inLocale(locale);

    const std::optional<QDateTime> result = Conversions::textToDateTime(text, present);
    QVERIFY(result.has_value());
    QCOMPARE(result->date(), expected.date());
    QCOMPARE(result->time(), expected.time());
}

// A pass needs formatting and parsing to agree for every locale, so a change to either side can
// fail here for a language that has no row of its own.
void tst_DateTimeText::everyLocaleReadsBackWhatItWrites()
{
    // What a clock label or the change-date dialog shows must read back, whatever the system
    // language and whatever year the clock shows: the alarm compares against the Medium time
    // text, and the dialog offers the present date's text for editing. The present moves
    // through two centuries, a moment in each year, on days and times that vary with it.
    const auto restore = qScopeGuard([] { QLocale::setDefault(TestSuite::testLocale()); });
    QList<QDateTime> moments;
    // The remainders keep each value in range: the month is 1 to 12, and the day is 1, 8, 15 or
    // 22, which every month has. For 2026 this gives 15 November, 10:58:30.
    for (int year = 1950; year <= 2150; ++year) {
        const QDate day(year, 1 + year % 12, 1 + year * 7 % 28);
        moments << QDateTime(day, QTime(year % 24, year * 13 % 60, 30));
    }
    // Adds the edges that the formula may miss: midnight, noon, the last minute of a day, a leap
    // day and both sides of a century change.
    moments << QDateTime(QDate(1950, 1, 1), QTime(0, 0))
            << QDateTime(QDate(2000, 2, 29), QTime(12, 0))
            << QDateTime(QDate(2029, 12, 31), QTime(23, 59))
            << QDateTime(QDate(2030, 1, 1), QTime(0, 0))
            << QDateTime(QDate(2099, 12, 31), QTime(11, 59, 59))
            << QDateTime(QDate(2100, 1, 1), QTime(12, 0))
            << QDateTime(QDate(2150, 12, 31), QTime(23, 59));

    QStringList failures;
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Guards against an empty or nearly empty locale list, with which the loop would pass without
    // testing anything.
    QCOMPARE_GT(locales.size(), 100);
    for (const QLocale &locale : locales) {
        // Conversions takes no locale argument, so the process-wide default has to be changed. The
        // guard at the top puts it back even when a check below returns early.
        QLocale::setDefault(locale);
        for (const QDateTime &moment : std::as_const(moments)) {
            const int year = moment.date().year();
            const QString time = Conversions::formatMediumTime(moment);
            const std::optional<QTime> timeBack = Conversions::textToTimeOfDay(time, year);
            // Only hour and minute are compared, because the Medium text has no seconds: 11:59:59
            // reads back as 11:59:00. The empty optional is tested first, so it is never
            // dereferenced.
            if (!timeBack || timeBack->hour() != moment.time().hour() ||
                timeBack->minute() != moment.time().minute())
                failures << locale.name() + QStringLiteral(": time ") + time;
            const QString date = Conversions::dateText(moment.date());
            // The moment's own year is passed as the present, so a locale that writes two digits
            // still gets the right century back, for 1950 as well as for 2150.
            const std::optional<QDateTime> dateBack = Conversions::textToDateTime(date, year);
            if (!dateBack || dateBack->date() != moment.date())
                failures << locale.name() + QStringLiteral(": date ") + date;
        }
    }
    // Reported once at the end, so that a single run names every locale and text that failed.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

// Covers wall times that a zone skips in spring or repeats in autumn. A skipped time is moved on
// by the length of the gap.
void tst_DateTimeText::daylightSavingGapMovesForward_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QByteArray newYork("America/New_York");
    // New York clocks go from 2:00 straight to 3:00 on this day, a gap of one hour, so 2:30
    // becomes 3:30.
    QTest::newRow("skipped hour moves on by the gap")
        << newYork << "3/8/2026 2:30 AM" << QDateTime(QDate(2026, 3, 8), QTime(3, 30));
    QTest::newRow("first skipped second")
        << newYork << "3/8/2026 2:00:00" << QDateTime(QDate(2026, 3, 8), QTime(3, 0));
    QTest::newRow("last second before the gap")
        << newYork << "3/8/2026 1:59:59 AM" << QDateTime(QDate(2026, 3, 8), QTime(1, 59, 59));
    // 1:30 occurs twice on this day. Only the wall time is checked, not which of the two moments
    // was chosen.
    QTest::newRow("repeated hour reads as typed")
        << newYork << "11/1/2026 1:30 AM" << QDateTime(QDate(2026, 11, 1), QTime(1, 30));
    // Chile starts daylight saving at midnight: the date alone must still be a date.
    QTest::newRow("date whose midnight is skipped") << QByteArray("America/Santiago") << "9/6/2026"
                                                    << QDateTime(QDate(2026, 9, 6), QTime(1, 0));
}

void tst_DateTimeText::daylightSavingGapMovesForward()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const QByteArray previous = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether TZ
    // was set has to be remembered separately.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // Makes the C library read TZ again; it has to follow the change of the variable and come
    // before the first conversion.
    tzset();
    // Runs on every way out, including the early return of a failed check, so the zone of one row
    // does not reach the next. An unset TZ is removed again, not set to empty.
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    });

    // A wall time the clock skips is never a success with an invalid value.
    const std::optional<QDateTime> result = Conversions::textToDateTime(text, present);
    QVERIFY(result.has_value());
    // An optional can hold a QDateTime that is itself invalid, so having a value is not enough.
    QVERIFY(result->isValid());
    QCOMPARE(result->date(), expected.date());
    QCOMPARE(result->time(), expected.time());
}

// No widget or window is used here, so a core application without GUI support is enough.
QTEST_GUILESS_MAIN(tst_DateTimeText)
#include "tst_datetimetext.moc"
