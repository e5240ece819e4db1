/*
 * Table tests for the shared text and number conversions. Every handler that
 * reads a number box, shows a clock label or parses a typed alarm time relies
 * on them, so the rows pin down which texts are accepted, how they round and
 * which are refused. The locale is fixed to English (United States).
 */
#include "shell/services/Conversions.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

#include <cstdint>
#include <limits>

// Slots come in pairs: the _data slot builds the table and its partner runs once per row. Accepted
// and refused texts have separate tables because the first check a value and the second an empty
// optional. The default locale is the one state the tests share, so a test that changes it must
// put it back.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void int16Accepted_data();
    void int16Accepted();
    void int16Refused_data();
    void int16Refused();

    void numberAccepted_data();
    void numberAccepted();
    void numberRefused_data();
    void numberRefused();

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

    void dateText_data();
    void dateText();

    void intToText_data();
    void intToText();

    void decimalCommaLocale();
    void pointTimeSeparatorLocale();

private:
    // The day that a text holding just a time is placed on. It is static so that the lambda in
    // textToDateTimeAccepted_data can call it without capturing anything.
    static QDate zero() { return QDate(1899, 12, 30); }
};

// Runs once before the other slots. Without it the date order and the decimal sign would follow
// the machine, and rows such as 12/22/26 would fail on a system that puts the day first.
void TestConversions::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestConversions::int16Accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain digits") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("blanks and tabs around, minus sign") << " \t-17  " << -17;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("below half rounds down: 2.4") << "2.4" << 2;
    QTest::newRow("above half rounds up: 2.6") << "2.6" << 3;
    // A tie goes to the even neighbour, not away from zero: 2.5 lies between 2 and 3 and gives 2,
    // while 3.5 gives 4. The negative rows mirror this.
    QTest::newRow("half rounds to even: 2.5") << "2.5" << 2;
    QTest::newRow("half rounds to even: 3.5") << "3.5" << 4;
    QTest::newRow("half rounds to even: -2.5") << "-2.5" << -2;
    QTest::newRow("half rounds to even: -3.5") << "-3.5" << -4;
    QTest::newRow("half rounds to even: 0.5") << "0.5" << 0;
    QTest::newRow("half rounds to even: 1.5") << "1.5" << 2;
    QTest::newRow("negative fraction toward zero: -0.4") << "-0.4" << 0;
    QTest::newRow("leading point: .5") << ".5" << 0;
    QTest::newRow("trailing point: 5.") << "5." << 5;
    QTest::newRow("exponent: 1e3") << "1e3" << 1000;
    // The exponent is applied before rounding: 25E-1 is 2.5, and the tie then goes to 2.
    QTest::newRow("exponent rounds afterwards: 25E-1") << "25E-1" << 2;
    QTest::newRow("exponent with plus sign: 3.2e+2") << "3.2e+2" << 320;
    // Too small for a double is read as zero and accepted, whereas too large, as in 1e400, is
    // refused.
    QTest::newRow("tiny beyond double range is zero: 1e-400") << "1e-400" << 0;
    QTest::newRow("top of range") << "32767" << 32767;
    QTest::newRow("bottom of range") << "-32768" << -32768;
    // The range applies to the rounded value and not to the typed one: 32767.4 is above the limit
    // but rounds to 32767.
    QTest::newRow("rounds into range: 32767.4") << "32767.4" << 32767;
    // The tie between -32768 and -32769 goes to the even -32768, which still fits.
    QTest::newRow("half to even stays in range: -32768.5") << "-32768.5" << -32768;
}

void TestConversions::int16Accepted()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    const std::optional<std::int16_t> result = Conversions::textToInt16(text);
    // A failed QVERIFY leaves the function, so the optional is not dereferenced when it is empty.
    QVERIFY(result.has_value());
    QCOMPARE(int(*result), expected);
}

void TestConversions::int16Refused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letters") << "12abc";
    QTest::newRow("two numbers") << "1 2";
    // The C library's strtod reads inf, nan and 0x10 as numbers. These rows hold the conversion to
    // plain decimal notation.
    QTest::newRow("infinity") << "inf";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent without mantissa") << "e5";
    QTest::newRow("double sign") << "--1";
    QTest::newRow("point alone") << ".";
    QTest::newRow("two points") << "1.2.3";
    // The comma groups digits in the US locale, but grouped numbers are refused instead of being
    // read as 1000 or as 1.
    QTest::newRow("thousands separator") << "1,000";
    QTest::newRow("just above range") << "32768";
    // The mirror case of -32768.5: here the even neighbour of the tie is 32768, one past the top,
    // so the text is refused.
    QTest::newRow("rounds out of range: 32767.5") << "32767.5";
    QTest::newRow("rounds out of range: -32768.6") << "-32768.6";
    QTest::newRow("just below range") << "-32769";
    QTest::newRow("beyond double range") << "1e400";
    // The exponent itself does not fit a signed 64-bit integer, so code that reads it as one must
    // not wrap round to a small value.
    QTest::newRow("huge exponent") << "1e99999999999999999999";
    // A valid double far outside 16 bits. The range has to be checked before the cast, since
    // converting an out-of-range double to an integer is undefined in C++.
    QTest::newRow("huge negative number") << "-1e300";
}

void TestConversions::int16Refused()
{
    QFETCH(QString, text);

    QCOMPARE(Conversions::textToInt16(text), std::nullopt);
}

void TestConversions::numberAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("fraction is kept") << "3.25" << 3.25;
    QTest::newRow("blanks around, minus sign") << "  -0.125 " << -0.125;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "2.5E-2" << 0.025;
    QTest::newRow("large but finite") << "1e308" << 1e308;
    // The 16-bit limit belongs to textToInt16 alone; textToNumber takes what a double can hold.
    QTest::newRow("beyond 16 bits is fine here") << "100000" << 100000.0;
    // QCOMPARE on doubles allows a tiny relative error, which is nil at zero, so this row demands
    // exactly 0.
    QTest::newRow("tiny beyond double range is zero") << "1e-400" << 0.0;
}

void TestConversions::numberAccepted()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> result = Conversions::textToNumber(text);
    QVERIFY(result.has_value());
    // The relative tolerance of QCOMPARE matters for values such as 0.025, which have no exact
    // binary form.
    QCOMPARE(*result, expected);
}

void TestConversions::numberRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << " \t ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("infinity spelled out") << "Infinity";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("beyond double range") << "1e400";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("exponent without digits") << "1e+";
    QTest::newRow("sign after the digits") << "5-";
    // Refused as a whole, not cut off at the comma to give 1. The same text form is a valid number
    // in decimalCommaLocale.
    QTest::newRow("comma is not the US decimal point") << "1,5";
    QTest::newRow("blank inside") << "1 000";
}

void TestConversions::numberRefused()
{
    QFETCH(QString, text);

    QCOMPARE(Conversions::textToNumber(text), std::nullopt);
}

void TestConversions::mediumTimeFromTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("evening") << QTime(19, 30) << "07:30 PM";
    // Hour 0 is shown as 12 AM and hour 12 as 12 PM; the other hours are taken modulo 12 and
    // padded to two digits.
    QTest::newRow("just after midnight") << QTime(0, 3) << "12:03 AM";
    QTest::newRow("midnight") << QTime(0, 0) << "12:00 AM";
    QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
    QTest::newRow("morning, hour padded") << QTime(1, 5) << "01:05 AM";
    // Rounding up would show 12:00 PM, a minute that has not begun and the wrong half of the day.
    QTest::newRow("seconds are dropped, not rounded") << QTime(11, 59, 59) << "11:59 AM";
    QTest::newRow("last minute of the day") << QTime(23, 59, 59) << "11:59 PM";
}

void TestConversions::mediumTimeFromTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::formatMediumTime(time), expected);
}

// The overload for a date with time drops the date and the 45 seconds, so it agrees with the
// overload for a plain time.
void TestConversions::mediumTimeFromDateTime()
{
    const QDateTime value(QDate(2026, 12, 22), QTime(19, 30, 45));
    QCOMPARE(Conversions::formatMediumTime(value), QStringLiteral("07:30 PM"));
}

// The text overload parses first and formats what it read. Text it cannot read is handed back
// untouched, so a caller may pass a label that holds a status message instead of a time.
void TestConversions::mediumTimeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower-case designator") << "7:30 pm"
                                           << "07:30 PM";
    QTest::newRow("24-hour with seconds") << "19:30:45"
                                          << "07:30 PM";
    QTest::newRow("date and time keeps the time") << "12/22/26 7:30 AM"
                                                  << "07:30 AM";
    QTest::newRow("date alone is midnight") << "12/22/26"
                                            << "12:00 AM";
    QTest::newRow("unreadable comes back unchanged") << "abc"
                                                     << "abc";
    // The three leading blanks survive: trimming is for parsing and must not leak into the
    // returned text.
    QTest::newRow("status text comes back unchanged") << "   Alarm not set"
                                                      << "   Alarm not set";
    QTest::newRow("out-of-range time comes back unchanged") << "25:00"
                                                            << "25:00";
    QTest::newRow("empty comes back empty") << ""
                                            << "";
}

void TestConversions::mediumTimeFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::formatMediumTime(text), expected);
}

void TestConversions::textToDateTimeAccepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    // Expected value for a text with a time alone: that time on the zero day.
    const auto at = [](int h, int m, int s = 0) { return QDateTime(zero(), QTime(h, m, s)); };
    // Expected value for a text with a date; without a time it stands for midnight.
    const auto on = [](int y, int mo, int d, QTime t = QTime(0, 0)) {
        return QDateTime(QDate(y, mo, d), t);
    };

    QTest::newRow("time: lower-case pm") << "7:30 pm" << at(19, 30);
    QTest::newRow("time: upper-case PM") << "7:30 PM" << at(19, 30);
    QTest::newRow("time: designator without blank") << "7:30pm" << at(19, 30);
    QTest::newRow("time: single-letter designator") << "7:30 p" << at(19, 30);
    QTest::newRow("time: single letter, no blank") << "7:30A" << at(7, 30);
    QTest::newRow("time: 24-hour") << "19:30" << at(19, 30);
    QTest::newRow("time: 24-hour with seconds") << "19:30:45" << at(19, 30, 45);
    // Seconds do not imply a 24-hour clock or need a designator, and 59 is kept instead of
    // rounding to 7:31.
    QTest::newRow("time: seconds without designator") << "7:30:59" << at(7, 30, 59);
    QTest::newRow("time: seconds with designator") << "12:30:15 am" << at(0, 30, 15);
    QTest::newRow("time: padded hour with AM") << "07:30 AM" << at(7, 30);
    QTest::newRow("time: late evening") << "11:58 PM" << at(23, 58);
    QTest::newRow("time: 12 AM is midnight") << "12:00 AM" << at(0, 0);
    QTest::newRow("time: 12 PM is noon") << "12:00 PM" << at(12, 0);
    QTest::newRow("time: hour zero without designator") << "0:00" << at(0, 0);
    QTest::newRow("time: one-digit minutes") << "7:5" << at(7, 5);
    // An hour alone is enough when a designator follows. Without one, a bare 7 is refused in the
    // other table.
    QTest::newRow("time: hour and designator only") << "7 AM" << at(7, 0);
    QTest::newRow("time: hour and designator, no blank") << "7PM" << at(19, 0);
    QTest::newRow("time: 12 PM hour only") << "12 PM" << at(12, 0);
    QTest::newRow("time: blanks and tabs around") << " \t7:30\t " << at(7, 30);

    QTest::newRow("date: locale short form") << "12/22/26" << on(2026, 12, 22);
    QTest::newRow("date: four-digit year") << "12/22/2026" << on(2026, 12, 22);
    QTest::newRow("date: one-digit month and day") << "1/5/26" << on(2026, 1, 5);
    QTest::newRow("date: padded month and day") << "01/05/26" << on(2026, 1, 5);
    // Two-digit years 00 to 29 belong to 2000 and 30 to 99 to 1900. These four rows sit on the
    // edges of both ranges, so a shifted boundary shows up here.
    QTest::newRow("date: two-digit year 29 is 2029") << "1/5/29" << on(2029, 1, 5);
    QTest::newRow("date: two-digit year 30 is 1930") << "1/5/30" << on(1930, 1, 5);
    QTest::newRow("date: two-digit year 99 is 1999") << "1/5/99" << on(1999, 1, 5);
    QTest::newRow("date: two-digit year 00 is 2000") << "1/5/00" << on(2000, 1, 5);
    QTest::newRow("date: leap day") << "2/29/24" << on(2024, 2, 29);
    // The ISO form is read beside the locale's own order, and it needs a four-digit year.
    QTest::newRow("date: ISO") << "2026-12-22" << on(2026, 12, 22);

    QTest::newRow("date and time: short date, 12-hour")
        << "12/22/26 7:30 PM" << on(2026, 12, 22, QTime(19, 30));
    QTest::newRow("date and time: several blanks, seconds")
        << "12/22/2026   19:30:45" << on(2026, 12, 22, QTime(19, 30, 45));
    QTest::newRow("date and time: ISO date")
        << "2026-12-22 07:30 AM" << on(2026, 12, 22, QTime(7, 30));
}

void TestConversions::textToDateTimeAccepted()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> result = Conversions::textToDateTime(text);
    QVERIFY(result.has_value());
    // Date and time separately: the local time zone must not decide the outcome.
    QCOMPARE(result->date(), expected.date());
    // Compared on its own for the same reason as the date. Comparing whole QDateTime values would
    // compare moments, which depend on the zone's offset on that day.
    QCOMPARE(result->time(), expected.time());
}

void TestConversions::textToDateTimeRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("only blanks") << "  \t ";
    // A lone number could be an hour or a plain count, so a time needs a separator or a
    // designator. The same rule refuses 12/22/26 7 further down.
    QTest::newRow("bare number is not a time") << "7";
    QTest::newRow("bare number is not a time: 730") << "730";
    QTest::newRow("two numbers") << "7 30";
    QTest::newRow("letters") << "abc";
    QTest::newRow("hour past 23") << "25:00";
    // The hours run from 0 to 23; 24:00 is not taken as midnight of the next day.
    QTest::newRow("hour 24") << "24:00";
    QTest::newRow("minutes past 59") << "7:60";
    QTest::newRow("seconds past 59") << "7:30:60";
    QTest::newRow("three-digit hour") << "123:30";
    QTest::newRow("three-digit minutes") << "7:300";
    QTest::newRow("four time fields") << "7:30:45:10";
    QTest::newRow("missing minutes") << "7:";
    QTest::newRow("missing hour") << ":30";
    // With a designator the hour must lie between 1 and 12, so both 13 and 0 are refused, although
    // 0:00 without one is fine.
    QTest::newRow("13 with designator") << "13:00 PM";
    QTest::newRow("0 with designator") << "0:30 AM";
    QTest::newRow("unknown designator") << "7:30 xm";
    QTest::newRow("designator with trailing letters") << "7:30 pmx";
    QTest::newRow("two designators") << "7:30 AM PM";
    QTest::newRow("trailing garbage after time") << "7:30 abc";
    // Whatever follows a date must be a complete time. A readable beginning does not save a text
    // with leftovers.
    QTest::newRow("trailing garbage after date") << "12/22/26 x";
    QTest::newRow("bare number after date") << "12/22/26 7";
    QTest::newRow("time before date") << "7:30 PM 12/22/26";
    QTest::newRow("day not in month") << "2/30/26";
    QTest::newRow("no leap day") << "2/29/25";
    QTest::newRow("month 13") << "13/1/26";
    // Years have two or four digits; 026 is refused instead of being read as 26 or 2026.
    QTest::newRow("three-digit year") << "12/22/026";
    QTest::newRow("date without year") << "12/22";
    QTest::newRow("ISO with two-digit year") << "26-12-22";
}

void TestConversions::textToDateTimeRefused()
{
    QFETCH(QString, text);

    QCOMPARE(Conversions::textToDateTime(text), std::nullopt);
    // Both functions must refuse the same texts, so that a handler may use either one to check
    // what was typed.
    QCOMPARE(Conversions::textToTimeOfDay(text), std::nullopt);
}

void TestConversions::timeOfDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("time alone") << "7:30 pm" << QTime(19, 30);
    QTest::newRow("seconds kept") << "19:30:45" << QTime(19, 30, 45);
    // A date without a time counts as a valid time of day, midnight, and not as a missing one.
    QTest::newRow("date alone is midnight") << "12/22/26" << QTime(0, 0);
    QTest::newRow("date is dropped") << "12/22/26 11:58 PM" << QTime(23, 58);
}

void TestConversions::timeOfDay()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);

    const std::optional<QTime> result = Conversions::textToTimeOfDay(text);
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
}

void TestConversions::dateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two-digit month and day") << QDate(2026, 12, 22) << "12/22/26";
    // Month and day are not padded but the year is: 5 January 2001 becomes 1/5/01.
    QTest::newRow("one-digit month and day, year padded") << QDate(2001, 1, 5) << "1/5/01";
    QTest::newRow("last century") << QDate(1999, 7, 4) << "7/4/99";
}

void TestConversions::dateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::dateText(date), expected);
    // The program writes dates with dateText and reads them back later.
    const std::optional<QDateTime> readBack = Conversions::textToDateTime(expected);
    QVERIFY(readBack.has_value());
    // The round trip holds because the rows lie between 1930 and 2029. The text keeps two digits
    // of the year, so 2030 would be written as 30 and read back as 1930; new rows must stay in
    // that span.
    QCOMPARE(readBack->date(), date);
}

void TestConversions::intToText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");

    // The casts are needed: a QTest row checks that each value has exactly the column's type, and
    // a plain 0 is an int.
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("positive, no blank in front") << qint64(32767) << "32767";
    QTest::newRow("negative") << qint64(-7) << "-7";
    // The magnitude is one more than the largest qint64, so code that negates the value before
    // printing it would overflow.
    QTest::newRow("most negative")
        << qint64(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
}

void TestConversions::intToText()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);

    QCOMPARE(Conversions::intToText(value), expected);
}

void TestConversions::decimalCommaLocale()
{
    // A German system writes 2,5 and dd.MM.yy; the point keeps working beside the comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failed QCOMPARE returns from the function at once, so the locale is restored by a guard
    // and not by a last line. The guard needs a name: an unnamed one would run at the end of this
    // statement.
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });

    QCOMPARE(Conversions::textToNumber(QStringLiteral("2,5")), 2.5);
    QCOMPARE(Conversions::textToNumber(QStringLiteral("2.5")), 2.5);
    // The comma is read as decimal sign before rounding, and the tie at 3.5 goes to the even 4.
    QCOMPARE(Conversions::textToInt16(QStringLiteral("3,5")), std::int16_t(4));
    QCOMPARE(Conversions::textToDateTime(QStringLiteral("22.12.26 19:30"))->date(),
             QDate(2026, 12, 22));
    // The accepted date order follows the locale: the US form that other tests read is refused
    // here.
    QCOMPARE(Conversions::textToDateTime(QStringLiteral("12/22/26")), std::nullopt);
    // The German short form pads day and month, unlike the US one.
    QCOMPARE(Conversions::dateText(QDate(2026, 7, 1)), QStringLiteral("01.07.26"));
}

void TestConversions::pointTimeSeparatorLocale()
{
    // Finnish writes 7.30 for a time and 22.12.2026 for a date: three fields read as a date.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    // Restores the US locale on each way out, for the tests that run after this one.
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });

    // Two fields with points make a time, although the point also separates the parts of a date.
    QCOMPARE(Conversions::textToTimeOfDay(QStringLiteral("7.30")), QTime(7, 30));
    // The colon stays valid beside the locale's own separator.
    QCOMPARE(Conversions::textToTimeOfDay(QStringLiteral("19:30")), QTime(19, 30));
    const std::optional<QDateTime> date = Conversions::textToDateTime(QStringLiteral("22.12.26"));
    QVERIFY(date.has_value());
    QCOMPARE(date->date(), QDate(2026, 12, 22));
    // Had the text been taken for hours, minutes and seconds, the result would be 22:12:26 on the
    // zero day; midnight confirms the reading as a date.
    QCOMPARE(date->time(), QTime(0, 0));
}

// The conversions need no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
