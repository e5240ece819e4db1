/*
 * Checks how SecondTimer::onWake() judges the clock's milliseconds at a wake-up, whether they
 * count as a tick and how long to wait for the next one, and that a timer runs between start() and
 * stop(). A table of readings feeds the first check.
 */
#include "FakeClock.h"

#include "timing/SecondTimer.h"

#include <QSignalSpy>
#include <QtTest>

class tst_SecondTimer : public QObject
{
    Q_OBJECT

private slots:
    void wakeUp_data();
    void wakeUp();
    void startsAndStops();
};

void tst_SecondTimer::wakeUp_data()
{
    QTest::addColumn<int>("msec");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<int>("nextInMs");

    QTest::newRow("on the boundary") << 0 << true << 1001;
    QTest::newRow("just after it") << 1 << true << 1000;
    QTest::newRow("late") << 400 << true << 601;
    QTest::newRow("very late still ticks") << 969 << true << 32;
    // From 970 on a wake-up counts as early and does not tick. Since 970 + 31 = 1001, the next
    // comes 1 ms past the boundary.
    QTest::newRow("early, just before the boundary") << 970 << false << 31;
    QTest::newRow("a millisecond early") << 999 << false << 2;
}

void tst_SecondTimer::wakeUp()
{
    QFETCH(int, msec);
    QFETCH(bool, ticks);
    QFETCH(int, nextInMs);
    const SecondTimer::Wake wake = SecondTimer::onWake(msec);
    QCOMPARE(wake.ticks, ticks);
    QCOMPARE(wake.nextInMs, nextInMs);
    // Whatever the reading, the next wake-up lands just past a second boundary.
    QCOMPARE((msec + wake.nextInMs) % 1000, SecondTimer::afterBoundaryMs);
}

void tst_SecondTimer::startsAndStops()
{
    FakeClock clock;
    SecondTimer timer(clock);
    QVERIFY(!timer.isActive());
    timer.start();
    QVERIFY(timer.isActive());
    timer.stop();
    QVERIFY(!timer.isActive());
}

QTEST_GUILESS_MAIN(tst_SecondTimer)
#include "tst_secondtimer.moc"
