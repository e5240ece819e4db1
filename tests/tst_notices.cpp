#include "LeftoverWindows.h"
#include "TestRig.h"

#include "shell/ClickLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Notice = Notifier::Notice;

const QString timeIsUp = QStringLiteral("Time is up\nThe countdown has run out.");

void setFields(TestRig &rig, const QStringList &values)
{
    MainForm &f = rig.form();
    f.Text1->setText(values.value(0));
    f.Text2->setText(values.value(1));
    f.Text3->setText(values.value(2));
    f.Text4->setText(values.value(3));
}

void click(TestRig &rig, const QString &button)
{
    rig.window->findChild<QPushButton *>(button)->click();
}

} // namespace

class tst_Notices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelWindows(), QStringList()); }

    void countdownNoticeFromFirstBeepUntilSilenced_data();
    void countdownNoticeFromFirstBeepUntilSilenced();
    void alarmNoticeForTheRingingMinute_data();
    void alarmNoticeForTheRingingMinute();
    void alarmAndCountdownTogether();
};

void tst_Notices::countdownNoticeFromFirstBeepUntilSilenced_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("button");
    QTest::newRow("Stop") << QStringList() << "Command11";
    QTest::newRow("Reset") << QStringList() << "Command9";
    QTest::newRow("Pause button") << QStringList() << "Command6";
    QTest::newRow("Start on a new setting") << QStringList{"0", "0", "1", "0"} << "Command10";
    QTest::newRow("field emptied") << QStringList{"", "0", "0", "0"} << QString();
}

void tst_Notices::countdownNoticeFromFirstBeepUntilSilenced()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, button);
    TestRig rig;
    setFields(rig, {"0", "0", "0", "2"});
    click(rig, "Command10");

    rig.ticks(2); // the fields now read 0, 0, 0, 0; the ringing starts with the next tick
    QCOMPARE(rig.notifier.posts, 0);
    rig.tick();
    QCOMPARE(rig.beeper.count, 1);
    QCOMPARE(rig.notifier.showing.value(Notice::Countdown), timeIsUp);
    rig.ticks(10);
    QCOMPARE(rig.beeper.count, 11);
    QCOMPARE(rig.notifier.posts, 1);

    if (!typed.isEmpty())
        setFields(rig, typed);
    if (button.isEmpty())
        rig.tick();
    else
        click(rig, button);
    QVERIFY(!rig.notifier.showing.contains(Notice::Countdown));
    QCOMPARE(rig.notifier.withdrawals, 1);
    rig.ticks(30);
    QCOMPARE(rig.notifier.posts, 1);
}

void tst_Notices::alarmNoticeForTheRingingMinute_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("beeps");
    QTest::newRow("Stop") << "Command12" << 5;
    QTest::newRow("Snooze") << "Command13" << 5;
    QTest::newRow("the minute ends") << QString() << 60;
}

void tst_Notices::alarmNoticeForTheRingingMinute()
{
    QFETCH(QString, button);
    QFETCH(int, beeps);
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(19, 29, 55)));
    rig.form().Label9->setText(QStringLiteral("07:30 PM"));

    rig.ticks(4);
    QCOMPARE(rig.notifier.posts, 0);
    rig.tick(); // 07:30:00 PM
    QCOMPARE(rig.notifier.showing.value(Notice::Alarm),
             QStringLiteral("Alarm 07:30 PM\nThe alarm is ringing."));
    rig.ticks(4);
    QCOMPARE(rig.notifier.posts, 1);

    if (button.isEmpty())
        rig.ticks(56); // 07:31:00 PM is silent
    else
        click(rig, button);
    QVERIFY(!rig.notifier.showing.contains(Notice::Alarm));
    QCOMPARE(rig.notifier.withdrawals, 1);
    QCOMPARE(rig.beeper.count, beeps);
    rig.ticks(10);
    QCOMPARE(rig.notifier.posts, 1);
}

void tst_Notices::alarmAndCountdownTogether()
{
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(7, 29, 58)));
    rig.form().Label9->setText(QStringLiteral("07:30 AM"));
    setFields(rig, {"0", "0", "0", "1"});
    click(rig, "Command10");

    rig.tick(); // 07:29:59, the countdown reads zero
    rig.ticks(3);
    QCOMPARE(rig.beeper.count, 6);
    QCOMPARE(rig.notifier.showing.keys(), QList<Notice>({Notice::Countdown, Notice::Alarm}));

    click(rig, "Command12");
    QCOMPARE(rig.notifier.showing.keys(), QList<Notice>{Notice::Countdown});
}

QTEST_MAIN(tst_Notices)
#include "tst_notices.moc"
