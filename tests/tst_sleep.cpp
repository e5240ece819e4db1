/*
 * The alarm and the countdown across the computer's sleep. On fakes: the
 * delay of sleep is held only while an alarm is set or a countdown runs, the
 * wake is set for the sooner of the two as the computer goes to sleep, and
 * the wake rings at once what the sleep stepped over. Against logind's
 * stand-in (python3-dbusmock's logind template) on a private bus: the
 * inhibitor logind lists follows the alarm and the countdown, goes as the
 * computer goes to sleep once the wake is set, and comes back on waking; and
 * without a bus or without logind everything else works.
 */
#include "EndProcess.h"
#include "MockLogind.h"
#include "PrivateBus.h"
#include "ProgramEnvironment.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "platform/logind/LogindSleepWatch.h"
#include "timing/SleepGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

namespace {

const QDate day(2026, 12, 22);
const MockLogind::Inhibitor ours{"sleep", "Zantorin", "Wake for the alarm", "delay"};
using Inhibitors = QList<MockLogind::Inhibitor>;

// A private bus with logind's stand-in on it, as the system bus, and the window's sleep watch
// on it (which reaches the bus only once a delay is wanted).
struct LogindOnBus
{
    PrivateBus bus;
    MockLogind logind{bus.address()};
    LogindSleepWatch watch{bus.connect("program")};
    // Empty when both are up.
    QString error() const { return bus.isRunning() ? logind.error() : bus.error(); }
};

void startCountdown(TestRig &rig, const QStringList &fields)
{
    rig.setCountdownFields(fields);
    rig.form().Command10->click();
}

// The arguments of the wake helpers that are children of the process: one list for each.
QList<QStringList> wakeHelpersOf(qint64 parent)
{
    QList<QStringList> helpers;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (!line.contains("(zantorin-wake)") || rest.value(1).toLongLong() != parent ||
            rest.value(0) == "Z")
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QStringList arguments;
        for (const QByteArray &argument : cmdline.readAll().split('\0'))
            arguments << QString::fromLocal8Bit(argument);
        helpers << arguments.mid(1, arguments.size() - 2);
    }
    return helpers;
}

} // namespace

class tst_Sleep : public TestSuite
{
    Q_OBJECT

    // Logind's stand-in as the system bus, for the test that started it; cleanup() stops it.
    std::optional<LogindOnBus> m_system;
    // Starts it; false when the test has skipped (no python3-dbusmock) or failed instead.
    bool startLogind();

private slots:
    void cleanup();

    void wakeTime_data();
    void wakeTime();
    void delayOnlyWhileSomethingWaits();
    void sleepThenWake_data();
    void sleepThenWake();

    void inhibitorFollowsTheAlarmAndTheCountdown();
    void inhibitorGoesOnceTheWakeIsSet();
    void withoutLogind_data();
    void withoutLogind();
    void logindComingLater();
    void theProgramAcrossSleep();
};

bool tst_Sleep::startLogind()
{
    if (!MockLogind::available()) {
        QTest::qSkip("python3-dbusmock is not installed", __FILE__, __LINE__);
        return false;
    }
    m_system.emplace();
    if (!m_system->error().isEmpty()) {
        QTest::qFail(qPrintable(m_system->error()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void tst_Sleep::cleanup()
{
    m_system.reset();
    TestSuite::cleanup();
}

void tst_Sleep::wakeTime_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QDateTime>("countdownEnd");
    QTest::addColumn<QDateTime>("wake");

    const QDateTime none;
    const QDateTime alarm(day.addDays(1), QTime(7, 30));
    QTest::newRow("the alarm") << "07:30 AM" << none << alarm;
    QTest::newRow("the countdown sooner")
        << "07:30 AM" << QDateTime(day, QTime(23, 5)) << QDateTime(day, QTime(23, 5));
    QTest::newRow("the alarm sooner")
        << "07:30 AM" << QDateTime(day.addDays(2), QTime(1, 0)) << alarm;
    QTest::newRow("a countdown that has run out")
        << "07:30 AM" << QDateTime(day, QTime(22, 0)) << alarm;
    QTest::newRow("the countdown alone")
        << "   Alarm not set" << QDateTime(day.addDays(8), QTime(22, 0))
        << QDateTime(day.addDays(8), QTime(22, 0));
    QTest::newRow("beyond eight days")
        << "   Alarm not set" << QDateTime(day.addDays(8), QTime(23, 1)) << none;
    QTest::newRow("nothing") << "   Alarm not set" << none << none;
}

void tst_Sleep::wakeTime()
{
    QFETCH(QString, alarm);
    QFETCH(QDateTime, countdownEnd);
    QFETCH(QDateTime, wake);

    const QDateTime now(day, QTime(23, 0));
    const auto end = countdownEnd.isValid() ? std::optional(countdownEnd) : std::nullopt;
    QCOMPARE(SleepGuard::wakeTime(alarm, end, now).value_or(QDateTime()), wake);
}

void tst_Sleep::delayOnlyWhileSomethingWaits()
{
    TestRig rig(QDateTime(day, QTime(9, 15)));
    MainForm &f = rig.form();
    rig.tick();
    QVERIFY(!rig.sleep.delaying);
    QCOMPARE(rig.wake.asked, 0);

    f.Label9->setText("07:30 AM");
    rig.tick();
    QVERIFY(rig.sleep.delaying);
    f.Command12->click(); // Stop
    rig.tick();
    QVERIFY(!rig.sleep.delaying);

    startCountdown(rig, {"0", "0", "5", "0"});
    rig.tick();
    QVERIFY(rig.sleep.delaying);
    f.Command6->click(); // Pause
    rig.tick();
    QVERIFY(!rig.sleep.delaying);
    f.Command6->click(); // Resume
    rig.tick();
    QVERIFY(rig.sleep.delaying);
    f.Command11->click(); // Stop
    rig.tick();
    QVERIFY(!rig.sleep.delaying);
    // Whether the computer can be woken is asked once, when there was first something to wake for.
    QCOMPARE(rig.wake.asked, 1);
}

void tst_Sleep::sleepThenWake_data()
{
    QTest::addColumn<QStringList>("countdown"); // empty: none runs
    QTest::addColumn<bool>("canWake");
    QTest::addColumn<QDateTime>("wake");

    QTest::newRow("for the alarm") << QStringList() << true << QDateTime(day, QTime(7, 30));
    QTest::newRow("for the countdown's end")
        << QStringList{"0", "0", "20", "0"} << true << QDateTime(day, QTime(7, 20));
    QTest::newRow("a computer that cannot be woken") << QStringList() << false << QDateTime();
}

void tst_Sleep::sleepThenWake()
{
    QFETCH(QStringList, countdown);
    QFETCH(bool, canWake);
    QFETCH(QDateTime, wake);

    TestRig rig(QDateTime(day, QTime(7, 0)));
    rig.wake.able = canWake;
    rig.form().Label9->setText("07:30 AM");
    if (!countdown.isEmpty())
        startCountdown(rig, countdown);
    rig.tick(0);
    QVERIFY(rig.sleep.delaying);

    rig.sleep.sleep();
    QCOMPARE(rig.wake.wakes, wake.isValid() ? QList<QDateTime>{wake} : QList<QDateTime>());
    QVERIFY(!rig.sleep.delaying);
    // The ticks until the computer is asleep take no delay again: it would hold the sleep up.
    rig.ticks(3);
    QVERIFY(!rig.sleep.delaying);

    // Woken at 07:33, later than both: the wake's tick rings at once.
    rig.clock.set(QDateTime(day, QTime(7, 33)));
    const int cancels = rig.wake.cancels;
    rig.sleep.wake();
    QCOMPARE(rig.wake.cancels, cancels + 1);
    QCOMPARE(rig.beeper.count, countdown.isEmpty() ? 1 : 2);
    QVERIFY(rig.sleep.delaying);
}

void tst_Sleep::inhibitorFollowsTheAlarmAndTheCountdown()
{
    if (!startLogind())
        return;
    MockLogind &logind = m_system->logind;
    TestRig rig(QDateTime(day, QTime(9, 15)), m_system->watch);
    MainForm &f = rig.form();

    rig.tick();
    QCOMPARE(logind.inhibitors(), Inhibitors());
    f.Label9->setText("07:30 AM");
    rig.tick();
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);
    rig.ticks(3); // one inhibitor, however often the tick asks
    QCOMPARE(logind.inhibitors(), Inhibitors{ours});
    f.Command12->click();
    rig.tick();
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors(), 5000);

    startCountdown(rig, {"0", "0", "5", "0"});
    rig.tick();
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);
    f.Command11->click();
    rig.tick();
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors(), 5000);
}

void tst_Sleep::inhibitorGoesOnceTheWakeIsSet()
{
    if (!startLogind())
        return;
    MockLogind &logind = m_system->logind;
    TestRig rig(QDateTime(day, QTime(23, 0)), m_system->watch);
    rig.form().Label9->setText("07:30 AM");
    rig.tick();
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);

    Inhibitors whenSet{{"none", "", "", ""}};
    rig.wake.onWake = [&](const QDateTime &) { whenSet = logind.inhibitors(); };
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    QVERIFY(logind.prepareForSleep(true));
    QTRY_COMPARE_WITH_TIMEOUT(rig.wake.wakes,
                              QList<QDateTime>{QDateTime(day.addDays(1), QTime(7, 30))}, 5000);
    // The wake is set while sleep still waits, and then sleep goes on; logind waits five
    // seconds at most.
    QCOMPARE(whenSet, Inhibitors{ours});
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors(), 5000);
    qInfo("inhibitor gone %lld ms after PrepareForSleep(true)", sinceSignal.elapsed());
    rig.ticks(2);
    QCOMPARE(logind.inhibitors(), Inhibitors());

    rig.clock.set(QDateTime(day.addDays(1), QTime(7, 30, 5)));
    QVERIFY(logind.prepareForSleep(false));
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);
    QVERIFY(rig.wake.cancels > 0);
    QCOMPARE(rig.beeper.count, 1); // the wake's own tick rang the alarm
}

void tst_Sleep::withoutLogind_data()
{
    QTest::addColumn<bool>("bus");
    QTest::newRow("no system bus") << false;
    QTest::newRow("no logind on the bus") << true;
}

void tst_Sleep::withoutLogind()
{
    QFETCH(bool, bus);
    std::optional<PrivateBus> privateBus;
    if (bus) {
        privateBus.emplace();
        QVERIFY2(privateBus->isRunning(), qPrintable(privateBus->error()));
    }
    LogindSleepWatch watch(
        bus ? privateBus->connect("program")
            : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/zantorin-bus"),
                                            QStringLiteral("nowhere")));
    TestRig rig(QDateTime(day, QTime(7, 29, 58)), watch);
    rig.form().Label9->setText("07:30 AM");
    startCountdown(rig, {"0", "0", "0", "1"});
    rig.ticks(3);
    QTRY_VERIFY_WITH_TIMEOUT(!watch.delaying(), 1000);
    // Two ticks in the alarm's minute, each with the countdown's beep.
    QCOMPARE(rig.beeper.count, 4);
    // A minute stepped over still rings late.
    rig.form().Command11->click();
    rig.clock.set(QDateTime(day.addDays(1), QTime(7, 35)));
    rig.tick(0);
    QCOMPARE(rig.beeper.count, 5);
    QVERIFY(!watch.delaying());
    if (!bus)
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

void tst_Sleep::logindComingLater()
{
    if (!MockLogind::available())
        QSKIP("python3-dbusmock is not installed");
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    LogindSleepWatch watch(bus.connect("program"));
    TestRig rig(QDateTime(day, QTime(9, 15)), watch);
    rig.form().Label9->setText("07:30 AM");
    rig.tick();
    // Refused once: the ticks do not ask again until logind is there.
    rig.ticks(3);
    MockLogind logind(bus.address());
    QVERIFY2(logind.isRunning(), qPrintable(logind.error()));
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);
}

// The program itself, with a saved alarm, on logind's stand-in as its system bus: as root it
// can wake the computer and starts its helper for the alarm; as anyone else it says once
// that it cannot, and lets the sleep go on all the same.
void tst_Sleep::theProgramAcrossSleep()
{
    if (!startLogind())
        return;
    MockLogind &logind = m_system->logind;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QDir().mkpath(home.filePath("config/Zantorin"));
    QFile settings(home.filePath("config/Zantorin/Zantorin.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Startup]\nLastAlarm=\"07:30 AM\"\n");
    settings.close();

    QProcess program;
    program.setProcessEnvironment(programEnvironment(home.path(), {}, m_system->bus.address()));
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    const auto end = [&program] { endProcess(program); };
    auto stop = qScopeGuard(end);
    QVERIFY(program.waitForStarted(5000));
    // The first tick takes the delay.
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 10000);

    const bool root = geteuid() == 0;
    QDateTime next(QDate::currentDate(), QTime(7, 30));
    if (next <= QDateTime::currentDateTime())
        next = next.addDays(1);
    QVERIFY(logind.prepareForSleep(true));
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors(), 5000);
    QCOMPARE(wakeHelpersOf(program.processId()),
             root ? QList<QStringList>{{QString::number(next.toSecsSinceEpoch())}}
                  : QList<QStringList>());

    QVERIFY(logind.prepareForSleep(false));
    QTRY_COMPARE_WITH_TIMEOUT(logind.inhibitors(), Inhibitors{ours}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(wakeHelpersOf(program.processId()), QList<QStringList>(), 5000);

    stop.dismiss();
    end();
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(errors.count("cannot wake this computer"), root ? 0 : 1);
}

QTEST_MAIN(tst_Sleep)
#include "tst_sleep.moc"
