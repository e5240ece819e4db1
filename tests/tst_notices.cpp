/*
 * Checks that a ringing countdown or alarm has one desktop notice for as long as it rings, and
 * that the notice can be answered in place of the window. Most tests set the window's fields, move
 * the rig's clock second by second and compare the beeps with what a fake notifier has been told
 * to show. A notice's button must have the same effect as the window's own button, which is tested
 * by running two windows side by side. The last test puts the real D-Bus notifier between the
 * window and a fake server on a private bus, so the answer travels back as a signal.
 */
#include "FakeNotificationServer.h"
#include "FakeWindowRaiser.h"
#include "PrivateBus.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "app/WindowRequests.h"
#include "kit/ClickLabel.h"
#include "platform/bus/DBusNotifier.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Notice = Notifier::Notice;

// Title and body as the fake notifier records them, with a line break between.
const QString timeIsUp = QStringLiteral("Time is up\nThe countdown has run out.");

void setFields(TestRig &rig, const QStringList &values)
{
    // value() gives an empty string past the end of the list, so a short list empties the
    // remaining fields.
    MainForm &f = rig.form();
    f.Text1->setText(values.value(0));
    f.Text2->setText(values.value(1));
    f.Text3->setText(values.value(2));
    f.Text4->setText(values.value(3));
}

void click(TestRig &rig, const QString &button)
{
    // Finds the button by its object name. The result is used unchecked, so the name must be one
    // that exists in the window.
    rig.window->findChild<QPushButton *>(button)->click();
}

// The countdown rings from 09:15:03, the alarm from 09:16:00.
void ringBoth(TestRig &rig)
{
    rig.form().Label9->setText(QStringLiteral("09:16 AM"));
    setFields(rig, {"0", "0", "0", "2"});
    click(rig, "Command10");
    // From 09:15:00 to 09:16:00: the countdown of 2 reads zero after two ticks and rings from the
    // third, and the alarm joins in on the last.
    rig.ticks(60);
}

// What the window shows and does after a handler: the countdown, the alarm, the notices
// and the beeps of the next ten seconds.
QStringList state(TestRig &rig)
{
    MainForm &f = rig.form();
    // The count is taken before the ten ticks and the fields are read after them, so a button that
    // only seems to silence the ringing shows up in the difference.
    const int beeps = rig.beeper.count;
    rig.ticks(10);
    return {f.Text1->text(),
            f.Text2->text(),
            f.Text3->text(),
            f.Text4->text(),
            f.Command6->text(),
            f.Label9->text(),
            QString::number(rig.beeper.count - beeps),
            QStringList(rig.notifier.showing.values()).join(u'|')};
}

} // namespace

class tst_Notices : public TestSuite
{
    Q_OBJECT

private slots:
    void countdownNoticeFromFirstBeepUntilSilenced_data();
    void countdownNoticeFromFirstBeepUntilSilenced();
    void alarmNoticeForTheRingingMinute_data();
    void alarmNoticeForTheRingingMinute();
    void alarmAndCountdownTogether();
    void noticeButtonsRunTheWindowButtons_data();
    void noticeButtonsRunTheWindowButtons();
    void clickOnANoticeBringsTheWindowBack();
    void answeredOverTheBus_data();
    void answeredOverTheBus();
};

void tst_Notices::countdownNoticeFromFirstBeepUntilSilenced_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("button");
    QTest::newRow("Stop") << QStringList() << "Command11";
    QTest::newRow("Reset") << QStringList() << "Command9";
    QTest::newRow("Pause button") << QStringList() << "Command6";
    // Start must take down the old notice even though it sets a new countdown going.
    QTest::newRow("Start on a new setting") << QStringList{"0", "0", "1", "0"} << "Command10";
    // No button here: the emptied field silences the ringing when the next tick reads it.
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
    // Eleven beeps, one post: the notice goes up with the first beep and is not sent again with
    // each later one.
    QCOMPARE(rig.notifier.posts, 1);

    if (!typed.isEmpty())
        setFields(rig, typed);
    if (button.isEmpty())
        rig.tick();
    else
        click(rig, button);
    QVERIFY(!rig.notifier.showing.contains(Notice::Countdown));
    QCOMPARE(rig.notifier.withdrawals, 1);
    // Silenced means silenced: no row may post again in these 30 ticks. The new setting 0, 0, 1, 0
    // has not run out by then.
    rig.ticks(30);
    QCOMPARE(rig.notifier.posts, 1);
}

void tst_Notices::alarmNoticeForTheRingingMinute_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("beeps");
    QTest::newRow("Stop") << "Command12" << 5;
    QTest::newRow("Snooze") << "Command13" << 5;
    // The alarm beeps at each second from 07:30:00 to 07:30:59, which makes 60. The rows with a
    // button stop after 07:30:04, which makes 5.
    QTest::newRow("the minute ends") << QString() << 60;
}

void tst_Notices::alarmNoticeForTheRingingMinute()
{
    QFETCH(QString, button);
    QFETCH(int, beeps);
    // Starts five seconds before the alarm, in the evening, so that the label's 07:30 PM has to
    // match 19:30.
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
    // The alarm stays quiet afterwards; a snoozed one is not due again until five minutes on.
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
    // Both ring at 07:30:00, 07:30:01 and 07:30:02, and each beeps for itself: 2 times 3 is 6.
    QCOMPARE(rig.beeper.count, 6);
    QCOMPARE(rig.notifier.showing.keys(), QList<Notice>({Notice::Countdown, Notice::Alarm}));

    click(rig, "Command12");
    // Stopping the alarm takes down its own notice and leaves the countdown's, which is still
    // ringing.
    QCOMPARE(rig.notifier.showing.keys(), QList<Notice>{Notice::Countdown});
}

void tst_Notices::noticeButtonsRunTheWindowButtons_data()
{
    QTest::addColumn<Notice>("notice");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("windowButton");
    QTest::newRow("countdown: Stop") << Notice::Countdown << "Stop"
                                     << "Command11";
    QTest::newRow("alarm: Stop") << Notice::Alarm << "Stop"
                                 << "Command12";
    QTest::newRow("alarm: Snooze 5 min") << Notice::Alarm << "Snooze 5 min"
                                         << "Command13";
}

// Both ring at once; the notice's button leaves the window exactly as the window's button does.
void tst_Notices::noticeButtonsRunTheWindowButtons()
{
    QFETCH(Notice, notice);
    QFETCH(QString, label);
    QFETCH(QString, windowButton);
    TestRig byNotice;
    TestRig byWindow;
    // Both windows are brought to the same state by the same steps, so any difference later comes
    // from the way the button was pressed.
    ringBoth(byNotice);
    ringBoth(byWindow);
    QCOMPARE(byNotice.notifier.buttons(Notice::Countdown), QStringList{"Stop"});
    QCOMPARE(byNotice.notifier.buttons(Notice::Alarm), (QStringList{"Stop", "Snooze 5 min"}));

    QVERIFY(byNotice.notifier.press(notice, label));
    click(byWindow, windowButton);
    QVERIFY(!byNotice.notifier.showing.contains(notice));
    // The whole state is compared, not just the notice that was answered: the other one must go on
    // ringing and keep its notice in both windows.
    QCOMPARE(state(byNotice), state(byWindow));
}

void tst_Notices::clickOnANoticeBringsTheWindowBack()
{
    TestRig rig;
    FakeWindowRaiser raiser;
    {
        WindowRequests requests(*rig.window, raiser);
        requests.answerNoticeClicks(rig.notifier);
        // The token that comes with the click must reach the raiser, as a Wayland desktop may
        // refuse to bring a window forward without one.
        rig.notifier.click({QStringLiteral("xdg-token-1"), QStringLiteral("xdg-token-1")});
        QCOMPARE(raiser.raises.size(), 1);
        QCOMPARE(raiser.raises.at(0).window, rig.window.get());
        QCOMPARE(raiser.raises.at(0).token.wayland, "xdg-token-1");

        // After the program's end a late click does nothing.
        rig.window->endProgram();
        rig.notifier.click();
        QCOMPARE(raiser.raises.size(), 1);
    }
    // Gone with the requests, the click is no longer answered.
    rig.notifier.click();
    QCOMPARE(raiser.raises.size(), 1);
}

void tst_Notices::answeredOverTheBus_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<int>("beeps");
    // The countdown rang from 09:15:03, the alarm from 09:16:00; the click comes at 09:16:05.
    QTest::newRow("countdown's Stop")
        << "countdown stop" << QStringList{"0", "0", "0", "0"} << "09:16 AM" << 10;
    // With the alarm stopped, the ten beeps left are the countdown's; in the first row they are
    // the alarm's.
    QTest::newRow("alarm's Stop") << "alarm stop" << QStringList{"0", "0", "0", "0"}
                                  << "   Alarm not set" << 10;
    // Snooze moves the alarm from 09:16 to 09:21 and silences it until then.
    QTest::newRow("alarm's Snooze 5 min")
        << "alarm snooze" << QStringList{"0", "0", "0", "0"} << "09:21 AM" << 10;
}

// The real notifier on a private bus: the server's ActionInvoked runs the window's handler,
// which takes the notice down.
void tst_Notices::answeredOverTheBus()
{
    QFETCH(QString, key);
    QFETCH(QStringList, fields);
    QFETCH(QString, alarm);
    QFETCH(int, beeps);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    FakeNotificationServer server(bus.connect("server"), {"actions", "body"});
    QVERIFY(server.registered);
    // Declared outside the inner block because the rig uses it: the window must be gone before its
    // notifier.
    DBusNotifier notifier(bus.connect("client"));
    {
        TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(9, 15, 0)), notifier);
        rig.form().Label9->setText(QStringLiteral("09:16 AM"));
        setFields(rig, {"0", "0", "0", "2"});
        click(rig, "Command10");
        rig.ticks(65);
        // The server's number for a notice comes back in a reply over the bus, so it has to be
        // waited for. The countdown was posted first and gets 1, the alarm gets 2.
        QTRY_COMPARE(notifier.serverId(Notice::Countdown), 1u);
        QTRY_COMPARE(notifier.serverId(Notice::Alarm), 2u);
        // The list holds pairs of key and label. The key "default" stands for a click on the
        // notice itself, and the server sends back the key, not the label.
        QCOMPARE(server.notifies.at(1).actions, (QStringList{"default", "Show Zantorin", "stop",
                                                             "Stop", "snooze", "Snooze 5 min"}));

        // "alarm snooze" gives number 2 and the key "snooze", the part after the first blank.
        const uint id = key.startsWith(u"countdown") ? 1 : 2;
        server.invokeAction(id, key.section(u' ', 1));
        // Exactly one close, for the notice that was answered; closing the other one as well would
        // fail here.
        QTRY_COMPARE(server.closes, QList<uint>{id});
        QCOMPARE(rig.countdownFields(), fields);
        QCOMPARE(rig.form().Label9->text(), alarm);

        // Whatever is still ringing goes on once a second; what was answered is silent.
        const int before = rig.beeper.count;
        rig.ticks(10);
        QCOMPARE(rig.beeper.count - before, beeps);
    }
    // Qt keeps a named connection until it is dropped by name. The next row starts a new bus and
    // uses the same two names, so they must be free again.
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

QTEST_MAIN(tst_Notices)
#include "tst_notices.moc"
