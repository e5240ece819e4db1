/*
 * An alarm minute or a countdown's end that the ticks step over, as when the
 * computer sleeps through it: on the fake clock, the tick after a jump rings
 * late, or posts the missed-alarm notice, by the [Alarm] RingLate setting,
 * and the countdown rings at once with the time it ran out.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "timing/AlarmDue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Notice = Notifier::Notice;

const QString notSet = QStringLiteral("   Alarm not set");
const QDate day(2026, 12, 22);

TestRig::Seed ringLate(const QString &minutes)
{
    return [minutes](SettingsStore &store) {
        if (!minutes.isNull())
            store.write(QStringLiteral("Zantorin"), QStringLiteral("Alarm"),
                        QStringLiteral("RingLate"), minutes);
    };
}

// A rig with the 07:30 AM alarm whose last tick came at 07:29:59.
std::unique_ptr<TestRig> beforeTheAlarm(const QString &ringLateMinutes = {})
{
    auto rig =
        std::make_unique<TestRig>(QDateTime(day, QTime(7, 29, 58)), ringLate(ringLateMinutes));
    rig->form().Label9->setText(QStringLiteral("07:30 AM"));
    rig->tick();
    return rig;
}

// The beeps of the next n ticks, one second apart.
int beepsOver(TestRig &rig, int n)
{
    const int before = rig.beeper.count;
    rig.ticks(n);
    return rig.beeper.count - before;
}

} // namespace

class tst_MissedAlarm : public TestSuite
{
    Q_OBJECT

private slots:
    void ringLateSetting_data();
    void ringLateSetting();
    void alarmMinutes_data();
    void alarmMinutes();

    void jumpOverTheAlarm_data();
    void jumpOverTheAlarm();
    void missedNoticeOffersTheWindow();
    void silencingALateRing_data();
    void silencingALateRing();
    void noCatchingUpOnTheFirstTick();
    void countdownEndInAJump_data();
    void countdownEndInAJump();
};

void tst_MissedAlarm::ringLateSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("minutes");

    QTest::newRow("minutes") << "25" << 25;
    QTest::newRow("blanks around") << " 3 " << 3;
    QTest::newRow("zero turns it off") << "0" << 0;
    QTest::newRow("negative") << "-5" << 10;
    QTest::newRow("no number") << "soon" << 10;
    QTest::newRow("fraction") << "2.5" << 10;
    QTest::newRow("empty") << "" << 10;
    QTest::newRow("more than a day") << "99999" << 24 * 60;
}

void tst_MissedAlarm::ringLateSetting()
{
    QFETCH(QString, stored);
    QFETCH(int, minutes);
    QCOMPARE(AlarmDue::ringLateMinutes(stored), minutes);
}

void tst_MissedAlarm::alarmMinutes_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("lastEnded");
    QTest::addColumn<QDateTime>("nextStart");

    const QDateTime none;
    QTest::newRow("before it, today")
        << "07:30 AM" << QDateTime(day, QTime(7, 0)) << QDateTime(day.addDays(-1), QTime(7, 30))
        << QDateTime(day, QTime(7, 30));
    QTest::newRow("inside its minute")
        << "07:30 AM" << QDateTime(day, QTime(7, 30, 30))
        << QDateTime(day.addDays(-1), QTime(7, 30)) << QDateTime(day.addDays(1), QTime(7, 30));
    QTest::newRow("at its end") << "07:30 AM" << QDateTime(day, QTime(7, 31))
                                << QDateTime(day, QTime(7, 30))
                                << QDateTime(day.addDays(1), QTime(7, 30));
    QTest::newRow("across midnight")
        << "12:03 AM" << QDateTime(day, QTime(23, 58)) << QDateTime(day, QTime(0, 3))
        << QDateTime(day.addDays(1), QTime(0, 3));
    QTest::newRow("not set") << notSet << QDateTime(day, QTime(7, 0)) << none << none;
    QTest::newRow("not in the alarm's form")
        << "7:30" << QDateTime(day, QTime(7, 0)) << none << none;
}

void tst_MissedAlarm::alarmMinutes()
{
    QFETCH(QString, alarm);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, lastEnded);
    QFETCH(QDateTime, nextStart);

    QCOMPARE(AlarmDue::lastEnded(alarm, now).value_or(QDateTime()), lastEnded);
    QCOMPARE(AlarmDue::nextStart(alarm, now).value_or(QDateTime()), nextStart);
}

void tst_MissedAlarm::jumpOverTheAlarm_data()
{
    QTest::addColumn<QString>("ringLate"); // null: no such key
    QTest::addColumn<QDateTime>("wake");
    QTest::addColumn<int>("beeps"); // over the seventy seconds from the wake on
    QTest::addColumn<QString>("missedOn");

    const QDate nextDay = day.addDays(1);
    QTest::newRow("a minute late") << QString() << QDateTime(day, QTime(7, 31)) << 60 << "";
    QTest::newRow("nine minutes late") << QString() << QDateTime(day, QTime(7, 39)) << 60 << "";
    QTest::newRow("at the limit") << QString() << QDateTime(day, QTime(7, 40)) << 60 << "";
    QTest::newRow("eleven minutes late")
        << QString() << QDateTime(day, QTime(7, 41)) << 0 << "12/22/26";
    QTest::newRow("the next morning")
        << QString() << QDateTime(nextDay, QTime(7, 0)) << 0 << "12/22/26";
    QTest::newRow("late ringing off") << "0" << QDateTime(day, QTime(7, 31)) << 0 << "12/22/26";
    QTest::newRow("a longer limit") << "60" << QDateTime(day, QTime(8, 29)) << 60 << "";
    QTest::newRow("into its own minute")
        << QString() << QDateTime(day, QTime(7, 30, 20)) << 40 << "";
}

void tst_MissedAlarm::jumpOverTheAlarm()
{
    QFETCH(QString, ringLate);
    QFETCH(QDateTime, wake);
    QFETCH(int, beeps);
    QFETCH(QString, missedOn);

    const auto rig = beforeTheAlarm(ringLate);
    rig->clock.set(wake);
    rig->tick(0);
    QCOMPARE(rig->notifier.showing.contains(Notice::Alarm), beeps > 0);
    if (beeps > 0 && wake.time().second() == 0)
        QCOMPARE(rig->notifier.showing.value(Notice::Alarm),
                 "Alarm 07:30 AM\nThe alarm is ringing late: it was due at 07:30 AM.");
    const int first = rig->beeper.count;
    QCOMPARE(first + beepsOver(*rig, 69), beeps);
    // The notice of the ring goes with the ring.
    QVERIFY(!rig->notifier.showing.contains(Notice::Alarm));
    QCOMPARE(rig->notifier.showing.value(Notice::MissedAlarm),
             missedOn.isEmpty()
                 ? QString()
                 : QStringLiteral("Missed alarm\nThe alarm 07:30 AM was due on %1 at 07:30 AM "
                                  "and did not ring.")
                       .arg(missedOn));
    // Rung late or missed, the alarm is the same for the next day, and rings then.
    QCOMPARE(rig->form().Label9->text(), QStringLiteral("07:30 AM"));
    rig->clock.set(QDateTime(day.addDays(2), QTime(7, 29, 59)));
    rig->tick(0);
    QCOMPARE(beepsOver(*rig, 61), 60);
}

void tst_MissedAlarm::missedNoticeOffersTheWindow()
{
    const auto rig = beforeTheAlarm();
    int shown = 0;
    rig->notifier.setClickHandler([&shown](const ActivationToken &) { ++shown; });
    rig->clock.set(QDateTime(day, QTime(9, 0)));
    rig->tick(0);
    QCOMPARE(rig->notifier.buttons(Notice::MissedAlarm), QStringList{"Show Zantorin"});
    // It stays until it is dismissed, through the day's ticks and changes of the alarm.
    rig->ticks(120);
    rig->form().Command12->click();
    QVERIFY(rig->notifier.showing.contains(Notice::MissedAlarm));
    QCOMPARE(rig->beeper.count, 0);
    QVERIFY(rig->notifier.press(Notice::MissedAlarm, "Show Zantorin"));
    QCOMPARE(shown, 1);
}

void tst_MissedAlarm::silencingALateRing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fromNotice");
    QTest::addColumn<QString>("after");

    QTest::newRow("Stop") << "Command12" << false << notSet;
    QTest::newRow("Snooze") << "Command13" << false << "07:36 AM";
    QTest::newRow("Stop on the notice") << "Stop" << true << notSet;
    QTest::newRow("Snooze on the notice") << "Snooze 5 min" << true << "07:36 AM";
}

void tst_MissedAlarm::silencingALateRing()
{
    QFETCH(QString, button);
    QFETCH(bool, fromNotice);
    QFETCH(QString, after);

    const auto rig = beforeTheAlarm();
    rig->clock.set(QDateTime(day, QTime(7, 31, 10)));
    rig->tick(0);
    QCOMPARE(beepsOver(*rig, 5), 5);
    if (fromNotice)
        QVERIFY(rig->notifier.press(Notice::Alarm, button));
    else
        rig->window->findChild<QPushButton *>(button)->click();
    // A snooze counts from the minute of the late ring, so that it rings again soon.
    QCOMPARE(rig->form().Label9->text(), after);
    QVERIFY(rig->notifier.showing.isEmpty());
    rig->clock.set(QDateTime(day, QTime(7, 35, 59)));
    rig->tick(0);
    QCOMPARE(rig->beeper.count, 6);
    QCOMPARE(beepsOver(*rig, 60), after == notSet ? 0 : 60);
}

void tst_MissedAlarm::noCatchingUpOnTheFirstTick()
{
    // Not running at the alarm time, the program has nothing to catch up on.
    TestRig rig(QDateTime(day, QTime(7, 31, 0)), [](SettingsStore &store) {
        store.write("Zantorin", "Startup", "LastAlarm", "07:30 AM");
    });
    QCOMPARE(beepsOver(rig, 30), 0);
    QVERIFY(rig.notifier.showing.isEmpty());
}

void tst_MissedAlarm::countdownEndInAJump_data()
{
    QTest::addColumn<qint64>("jump");
    QTest::addColumn<int>("beepsAtOnce");
    QTest::addColumn<QString>("notice");

    QTest::newRow("an hour's sleep")
        << qint64(3600) << 1 << "Time is up\nThe countdown ran out at 09:20 AM.";
    QTest::newRow("into the next day")
        << qint64(24 * 3600) << 1 << "Time is up\nThe countdown ran out at 09:20 AM on 12/22/26.";
    // A tick a few seconds late shows the zeros first, and rings from the next tick on.
    QTest::newRow("a late tick") << qint64(305) << 0 << "";
}

void tst_MissedAlarm::countdownEndInAJump()
{
    QFETCH(qint64, jump);
    QFETCH(int, beepsAtOnce);
    QFETCH(QString, notice);

    TestRig rig(QDateTime(day, QTime(9, 15, 0)));
    rig.setCountdownFields({"0", "0", "5", "0"});
    rig.form().Command10->click();
    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "4", "59"}));
    rig.tick(jump - 1);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "0"}));
    QCOMPARE(rig.beeper.count, beepsAtOnce);
    QCOMPARE(rig.notifier.showing.value(Notice::Countdown), notice);
    // From then on it rings as any countdown that has run out, until it is stopped.
    QCOMPARE(beepsOver(rig, 5), 5);
    rig.form().Command11->click();
    QCOMPARE(beepsOver(rig, 5), 0);
}

QTEST_MAIN(tst_MissedAlarm)
#include "tst_missedalarm.moc"
