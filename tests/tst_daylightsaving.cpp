/*
 * The stopwatch and the countdown across both daylight-saving changes. The
 * process runs on New York time, set before Qt first reads the zone, so the
 * fake clock's local readings behave as the real clock's do there; one more
 * zone is driven through a fake clock that holds its own time zone. Every span
 * must follow the absolute clock: a change of the wall clock's offset moves
 * no displayed time.
 */
#include "NewYorkTime.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "services/ClockRequest.h"
#include "services/DateTimeText.h"
#include "timing/CountdownRules.h"
#include "timing/StopwatchText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest>

class tst_DaylightSaving : public TestSuite
{
    Q_OBJECT

private slots:
    void spansFollowTheAbsoluteClock_data();
    void spansFollowTheAbsoluteClock();
};

void tst_DaylightSaving::spansFollowTheAbsoluteClock_data()
{
    QTest::addColumn<QByteArray>("zone"); // empty: the process's local time
    QTest::addColumn<QDateTime>("startUtc");
    QTest::addColumn<QString>("wallAtStart");

    const auto utc = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
    };
    QTest::newRow("autumn, local New York time, started 00:58 EDT")
        << QByteArray() << utc(2026, 11, 1, 4, 58) << "12:58 AM";
    QTest::newRow("autumn, local New York time, started in the first 1:57")
        << QByteArray() << utc(2026, 11, 1, 5, 57) << "01:57 AM";
    QTest::newRow("spring, local New York time, started 01:30 EST")
        << QByteArray() << utc(2026, 3, 8, 6, 30) << "01:30 AM";
    QTest::newRow("autumn, clock in Berlin time, started 02:30 CEST")
        << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 0, 30) << "02:30 AM";
    QTest::newRow("spring, clock in Berlin time, started 01:30 CET")
        << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 0, 30) << "01:30 AM";
}

void tst_DaylightSaving::spansFollowTheAbsoluteClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, startUtc);
    QFETCH(QString, wallAtStart);

    const QDateTime start =
        zone.isEmpty() ? startUtc.toLocalTime() : startUtc.toTimeZone(QTimeZone(zone));
    TestRig rig(start);
    QCOMPARE(Conversions::formatMediumTime(rig.clock.now()), wallAtStart);

    // A stopwatch and a three-hour countdown, both started now; ticks 37 seconds apart so
    // that the readings fall on every second of the minute in turn.
    rig.form().Command2->click();
    rig.setCountdownFields({"0", "3", "0", "0"});
    rig.form().Command10->click();

    // A pause of ten minutes half way, inside New York's repeated hour for the first row, is
    // counted by neither.
    const auto pauseOrResumeBoth = [&rig] {
        rig.form().Command7->click();
        rig.form().Command6->click();
    };
    qint64 counted = 0; // the seconds both should have measured
    QStringList wrong;
    const auto check = [&] {
        const QString now = Conversions::formatMediumTime(rig.clock.now());
        const QString shown = rig.form().Label2->text();
        if (shown != stopwatchText(counted))
            wrong << QStringLiteral("stopwatch at %1: %2, not %3")
                         .arg(now, shown, stopwatchText(counted));
        const CountdownRules::Fields left = CountdownRules::split(3 * 3600 - counted);
        const QStringList expected{QString::number(left.days), QString::number(left.hours),
                                   QString::number(left.minutes), QString::number(left.seconds)};
        if (rig.countdownFields() != expected)
            wrong << QStringLiteral("countdown at %1: %2, not %3")
                         .arg(now, rig.countdownFields().join(u':'), expected.join(u':'));
    };

    bool paused = false;
    // 250 ticks and the pause take the clock 2 h 44 min on, well past each change.
    for (int i = 0; i < 250; ++i) {
        rig.tick(37);
        counted += 37;
        check();
        if (!paused && counted >= 90 * 60) {
            paused = true;
            pauseOrResumeBoth();
            rig.clock.advance(10 * 60);
            pauseOrResumeBoth();
        }
    }

    // Setting the clock, well clear of the change, still moves both by exactly that much.
    QVERIFY(rig.clock.setTimeOfDay(rig.clock.now().time().addSecs(5 * 60))->accepted());
    rig.tick(0);
    counted += 5 * 60;
    check();

    QVERIFY(paused);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 6).join(QStringLiteral("; "))));
}

int main(int argc, char *argv[])
{
    return runOnNewYorkTime<tst_DaylightSaving>(argc, argv);
}

#include "tst_daylightsaving.moc"
