/*
 * The moment the clock is set to when only its time of day or only its date
 * changes, worked out in a zone with summer time (Berlin: clocks go forward at
 * 02:00 on 29 March 2026 and back at 03:00 on 25 October 2026).
 */
#include "platform/clock/ClockTarget.h"

#include <QtTest>

namespace {

// If the system's time zone data has no such ID, this zone comes out invalid, and every conversion
// below would be meaningless.
const QTimeZone berlin("Europe/Berlin");

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

class tst_ClockTarget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this first and skips all the other tests when it fails, so missing zone data
    // shows up as one clear failure.
    void initTestCase() { QVERIFY(berlin.isValid()); }
    void timeOfDay_data();
    void timeOfDay();
    void date_data();
    void date();
};

void tst_ClockTarget::timeOfDay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("expected"); // invalid: refused

    QTest::newRow("winter afternoon")
        << utc(2026, 12, 22, 8, 15, 27, 250) << QTime(13, 45) << utc(2026, 12, 22, 12, 45);
    // Berlin is two hours ahead of UTC in July and one in December, so 13:45 is 11:45 UTC here but
    // 12:45 in the row above. That row also shows the old 27.250 seconds being dropped.
    QTest::newRow("summer afternoon")
        << utc(2026, 7, 1, 8, 15) << QTime(13, 45) << utc(2026, 7, 1, 11, 45);
    // 23:30 UTC is already the next day in Berlin.
    QTest::newRow("the zone's date, not UTC's")
        << utc(2026, 12, 22, 23, 30) << QTime(8, 0) << utc(2026, 12, 23, 7, 0);
    // 08:00 UTC is 09:00 on the 22nd in Berlin, and that day began at 23:00 UTC on the 21st.
    QTest::newRow("midnight") << utc(2026, 12, 22, 8, 0) << QTime(0, 0) << utc(2026, 12, 21, 23, 0);
    // At 00:50 UTC Berlin reads 01:50, ten minutes before the jump from 02:00 to 03:00. No moment
    // that day reads 02:30.
    QTest::newRow("hour skipped in spring")
        << utc(2026, 3, 29, 0, 50) << QTime(2, 30) << QDateTime();
    // 02:30 occurs twice this day, and the pass that now lies in decides. 00:20 UTC is 02:20
    // summer time, so the result is 02:30 at two hours ahead.
    QTest::newRow("repeated hour, first pass")
        << utc(2026, 10, 25, 0, 20) << QTime(2, 30) << utc(2026, 10, 25, 0, 30);
    QTest::newRow("repeated hour, second pass")
        << utc(2026, 10, 25, 1, 20) << QTime(2, 30) << utc(2026, 10, 25, 1, 30);
    QTest::newRow("after the change that day")
        << utc(2026, 10, 25, 9, 0) << QTime(13, 45) << utc(2026, 10, 25, 12, 45);
    QTest::newRow("invalid time") << utc(2026, 12, 22, 8, 0) << QTime() << QDateTime();
}

void tst_ClockTarget::timeOfDay()
{
    QFETCH(QDateTime, now);
    QFETCH(QTime, time);
    QFETCH(QDateTime, expected);

    QString error;
    const auto moment = ClockTarget::withTimeOfDay(now, time, berlin, &error);
    QCOMPARE(moment.has_value(), expected.isValid());
    QCOMPARE(error.isEmpty(), expected.isValid());
    if (moment)
        QCOMPARE(*moment, expected);
}

void tst_ClockTarget::date_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("expected"); // invalid: refused

    QTest::newRow("another winter day, to the millisecond")
        << utc(2026, 12, 22, 8, 15, 27, 250) << QDate(2027, 1, 5)
        << utc(2027, 1, 5, 8, 15, 27, 250);
    QTest::newRow("the same day") << utc(2026, 12, 22, 8, 15) << QDate(2026, 12, 22)
                                  << utc(2026, 12, 22, 8, 15);
    // The wall clock keeps its reading; the offset is the new day's.
    QTest::newRow("winter to summer")
        << utc(2026, 12, 22, 8, 15) << QDate(2026, 7, 1) << utc(2026, 7, 1, 7, 15);
    // 01:30 UTC in December is 02:30 in Berlin, a reading that 29 March does not have.
    QTest::newRow("into the skipped hour")
        << utc(2026, 12, 22, 1, 30) << QDate(2026, 3, 29) << QDateTime();
    QTest::newRow("invalid date") << utc(2026, 12, 22, 8, 15) << QDate() << QDateTime();
}

void tst_ClockTarget::date()
{
    QFETCH(QDateTime, now);
    QFETCH(QDate, date);
    QFETCH(QDateTime, expected);

    QString error;
    const auto moment = ClockTarget::withDate(now, date, berlin, &error);
    QCOMPARE(moment.has_value(), expected.isValid());
    // A refusal must come with a message, and a success must leave it empty.
    QCOMPARE(error.isEmpty(), expected.isValid());
    if (moment)
        QCOMPARE(*moment, expected);
}

QTEST_GUILESS_MAIN(tst_ClockTarget)
#include "tst_clocktarget.moc"
