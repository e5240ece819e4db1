/*
 * Runs a DBusNotifier against a fake notification server over a private bus, and checks both what
 * the server was sent and which ids the notifier remembers. A post goes out over the client
 * connection, the server records it, and the id in its answer reaches serverId through the event
 * loop, so checks that depend on the bus wait with the QTRY_ macros. Clicks travel the other way:
 * the server signals an id and a key, which the notifier matches to a button's callback or to the
 * click handler. The server and the notifier use connections with separate names, and these must
 * be dropped before the bus ends.
 */
#include "FakeNotificationServer.h"
#include "PrivateBus.h"

#include "platform/bus/DBusNotifier.h"
#include "services/AppTitle.h"

#include <QDBusConnectionInterface>
#include <QtTest>

namespace {

using Notice = Notifier::Notice;

// Capabilities of a server that shows buttons. Tests that pass none get the fake's default, with
// which aNewServerIsAskedAgain expects an empty action list.
const QStringList withActions{QStringLiteral("actions"), QStringLiteral("body")};

// What the alarm's and the countdown's notices carry, with a log of what ran.
struct Pressed
{
    // Keys in the order their callbacks ran, so a wrong button and a button run twice both show in
    // a comparison.
    QStringList ran;
    QList<QString> clicks; // the activation token of each click on a notice

    // The callbacks capture this, so the Pressed object must stay where it is for as long as the
    // notifier can still run them.
    QList<Notifier::Action> alarmButtons()
    {
        return {{"stop", "Stop", [this] { ran << "stop"; }},
                {"snooze", "Snooze 5 min", [this] { ran << "snooze"; }}};
    }
    // A button to be pressed last. It gives a test of a click that must do nothing something to
    // wait for, instead of a fixed delay.
    QList<Notifier::Action> marker()
    {
        return {{"marker", "Marker", [this] { ran << "marker"; }}};
    }
};

} // namespace

class tst_Notifier : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so a row has a bus to itself and can count on ids that start at 1.
    void init();
    void cleanup();

    void postsThenWithdraws();
    void samePostReplacesAndKindsStayApart();
    void withdrawnBeforeTheAnswerStillCloses_data();
    void withdrawnBeforeTheAnswerStillCloses();
    void endingTheProgramTakesItsNoticesDown();
    void serverStartedLaterGetsTheNextNotice();
    void noBusIsNoError();
    void buttonsOnlyWhereTheServerHasActions_data();
    void buttonsOnlyWhereTheServerHasActions();
    void actionInvokedRunsItsAction_data();
    void actionInvokedRunsItsAction();
    void buttonThatRunsNothingIsAClick();
    void dismissedNoticeIsPostedAfresh();
    void aNewServerIsAskedAgain();

private:
    // Must outlive the server and the connections opened on it. It is declared first, so it is
    // also destroyed last.
    std::unique_ptr<PrivateBus> m_bus;
    // Created by the tests and not by init, because some of them begin without a server, give it
    // other capabilities or replace it halfway.
    std::unique_ptr<FakeNotificationServer> m_server;
};

// When a check fails in init, Qt Test skips the test function, so a bus that did not start is
// reported here and not as a row of timeouts.
void tst_Notifier::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
}

// Runs after a failed check too, which is why the teardown is not at the end of the tests. The
// server goes while its connection still exists, then the connections, then the bus. QtDBus keeps
// connections by name for the whole process, so a name left behind would give the next test a
// connection to a dead bus. Names the test did not open may be listed as well.
void tst_Notifier::cleanup()
{
    m_server.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("server2"));
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    m_bus.reset();
}

void tst_Notifier::postsThenWithdraws()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    QVERIFY(m_server->registered);
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    QTRY_COMPARE(m_server->notifies.size(), 1);
    const NotifyCall call = m_server->notifies.first();
    QCOMPARE(call.app, "Zantorin");
    QCOMPARE(call.icon, desktopId());
    // Zero asks the server for a new notice; any other value is the id of the notice to replace.
    QCOMPARE(call.replaces, 0u);
    QCOMPARE(call.summary, "Alarm 07:30 PM");
    QCOMPARE(call.body, "The alarm is ringing.");
    QCOMPARE(call.hints.value("desktop-entry").toString(), desktopId());
    // In the notification protocol 0 means that the notice does not expire, whereas -1 would leave
    // the time to the server.
    QCOMPARE(call.timeout, 0);

    // The server having the call is not enough, since the id arrives with its answer. A withdraw
    // before that takes the path tested in withdrawnBeforeTheAnswerStillCloses.
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    notifier.withdraw(Notice::Alarm);
    QTRY_COMPARE(m_server->closes, QList<uint>{1});
    QCOMPARE(notifier.serverId(Notice::Alarm), 0u);
}

// The notifier keeps one id for each kind of notice. With the alarm as 1 and the countdown as 2,
// the second alarm post carries replaces 1 and uses up no new id, so the next new notice is 3.
void tst_Notifier::samePostReplacesAndKindsStayApart()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), 2u);
    notifier.post(Notice::Alarm, "Alarm 07:35 AM", "The alarm is ringing.", {});
    QTRY_COMPARE(m_server->notifies.size(), 3);
    QCOMPARE(m_server->notifies.at(1).replaces, 0u);
    QCOMPARE(m_server->notifies.at(2).replaces, 1u);

    notifier.withdraw(Notice::Countdown);
    // By now the countdown has no id, so the second withdraw must send nothing and closes holds 2
    // just once.
    notifier.withdraw(Notice::Countdown);
    QTRY_COMPARE(m_server->closes, QList<uint>{2});
    // Countdown withdrawn, alarm still up; posting the countdown again makes a new notice.
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
    QTRY_COMPARE(m_server->notifies.size(), 4);
    QCOMPARE(m_server->notifies.at(3).replaces, 0u);
    QCOMPARE(notifier.serverId(Notice::Alarm), 1u);
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), 3u);
}

// Leaving the inner block destroys the notifier as the end of the program would, while the server
// lives on to record the closes that follow.
void tst_Notifier::endingTheProgramTakesItsNoticesDown()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    {
        DBusNotifier notifier(m_bus->connect("client"));
        notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
        notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
        // Both answers must be in before the block ends, because this test is about notices whose
        // ids are known.
        QTRY_COMPARE(notifier.serverId(Notice::Countdown), 2u);
        QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    }
    QTRY_COMPARE(m_server->closes.size(), 2);
    // The order of the two closes is left open, hence the sets. With the size check above, they
    // also rule out one id closed twice.
    QCOMPARE(QSet<uint>(m_server->closes.cbegin(), m_server->closes.cend()), QSet<uint>({1, 2}));
}

void tst_Notifier::withdrawnBeforeTheAnswerStillCloses_data()
{
    QTest::addColumn<bool>("postAgain");
    // The id the notifier holds at the end: 0 after a withdraw, 2 when a second post has taken the
    // place of the first.
    QTest::addColumn<uint>("keptId");
    QTest::newRow("withdrawn") << false << 0u;
    QTest::newRow("posted again") << true << 2u;
}

// While answers are held, the notifier has a post under way but no id to close it by. It has to
// act on the late answer, or notice 1 would stay up with nobody tracking it.
void tst_Notifier::withdrawnBeforeTheAnswerStillCloses()
{
    QFETCH(bool, postAgain);
    QFETCH(uint, keptId);
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    // Must be set before the post, so that the call is recorded but its answer waits for
    // answerHeldCalls.
    m_server->holdAnswers = true;
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
    QTRY_COMPARE(m_server->notifies.size(), 1);
    if (postAgain) {
        // The first post has no id yet, so this one cannot replace it and becomes notice 2. That
        // leaves 1 to be closed and 2 to be kept.
        notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
        QTRY_COMPARE(m_server->notifies.size(), 2);
    } else {
        notifier.withdraw(Notice::Countdown);
    }
    m_server->answerHeldCalls();

    // The first notice, which the program no longer tracks, is closed.
    QTRY_COMPARE(m_server->closes, QList<uint>{1});
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), keptId);
}

void tst_Notifier::serverStartedLaterGetsTheNextNotice()
{
    QDBusConnection client = m_bus->connect("client");
    DBusNotifier notifier(client);

    // Nobody owns the name: the calls fail quietly.
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    notifier.withdraw(Notice::Alarm);
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    // A call on the same connection is answered only after the posts above.
    QVERIFY(!client.interface()->isServiceRegistered("org.freedesktop.Notifications"));

    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    QVERIFY(m_server->registered);
    // The earlier posts were never shown, so there is no id to close here; the next post has to
    // start as a new notice.
    notifier.withdraw(Notice::Alarm);
    notifier.post(Notice::Alarm, "Alarm 07:35 PM", "The alarm is ringing.", {});
    // A count of 1 shows that posts made while there was no server are not sent again once one
    // appears.
    QTRY_COMPARE(m_server->notifies.size(), 1);
    QCOMPARE(m_server->notifies.first().summary, "Alarm 07:35 PM");
    QCOMPARE(m_server->notifies.first().replaces, 0u);
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
}

// On a connection that never opened, post and withdraw must return quietly and leave the id at 0.
void tst_Notifier::noBusIsNoError()
{
    // Builds an address on which nobody listens. From unix:path=/tmp/bus the section after the
    // first = is /tmp/bus, which gives unix:path=/tmp/bus-gone.
    const QString nowhere = "unix:path=" + m_bus->address().section('=', 1, 1) + "-gone";
    DBusNotifier notifier(QDBusConnection::connectToBus(nowhere, "client"));
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    notifier.withdraw(Notice::Countdown);
    notifier.withdraw(Notice::Alarm);
    QCOMPARE(notifier.serverId(Notice::Alarm), 0u);
}

void tst_Notifier::buttonsOnlyWhereTheServerHasActions_data()
{
    QTest::addColumn<QStringList>("capabilities");
    // The protocol sends actions as one flat list of key and label in turn. The key default stands
    // for a click on the notice itself and comes first.
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("server with actions")
        << withActions
        << QStringList{"default", "Show Zantorin", "stop", "Stop", "snooze", "Snooze 5 min"};
    // Without the capability even the default pair must be left out.
    QTest::newRow("server without actions") << QStringList{"body"} << QStringList();
}

void tst_Notifier::buttonsOnlyWhereTheServerHasActions()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QStringList, actions);
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"), capabilities);
    DBusNotifier notifier(m_bus->connect("client"));
    Pressed pressed;

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", pressed.alarmButtons());
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", {});
    // Both posts are made without a wait between them, and the checks below rely on their reaching
    // the server in that order.
    QTRY_COMPARE(m_server->notifies.size(), 2);
    const NotifyCall alarm = m_server->notifies.at(0);
    QCOMPARE(alarm.summary, "Alarm 07:30 PM");
    QCOMPARE(alarm.actions, actions);
    // Critical notices stay until they are answered.
    QCOMPARE(alarm.hints.value("urgency").toInt(), 2);
    // A notice without buttons still offers the click on itself, which is the first pair of the
    // expected list. For the empty list mid(0, 2) is empty too, so the row without actions needs
    // no case of its own.
    const QStringList clickOnly = actions.mid(0, 2);
    QCOMPARE(m_server->notifies.at(1).actions, clickOnly);
}

void tst_Notifier::actionInvokedRunsItsAction_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("token");
    // Sends the signal for id 77, which this notifier was never given. Servers may broadcast their
    // signals, so ids of other programs' notices do arrive and must be ignored.
    QTest::addColumn<bool>("othersNotice");
    QTest::addColumn<bool>("withdrawnFirst");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<QStringList>("clicks");

    QTest::newRow("Stop") << "stop"
                          << "" << false << false << QStringList{"stop"} << QStringList();
    QTest::newRow("Snooze 5 min") << "snooze"
                                  << "" << false << false << QStringList{"snooze"} << QStringList();
    QTest::newRow("the notice itself, with a Wayland token")
        << "default"
        << "xdg-token-7" << false << false << QStringList() << QStringList{"xdg-token-7"};
    // An X11 startup id ends in _TIME and a timestamp, unlike a Wayland token; the notifier has to
    // hand on either one unchanged.
    QTest::newRow("the notice itself, with an X11 startup id")
        << "default"
        << "notices-1-host_TIME4242" << false << false << QStringList()
        << QStringList{"notices-1-host_TIME4242"};
    // A click without a token is still a click: the handler gets an empty string, so the list
    // holds one empty entry and is not itself empty.
    QTest::newRow("the notice itself, no token")
        << "default"
        << "" << false << false << QStringList() << QStringList{""};
    QTest::newRow("a key of no button") << "reply"
                                        << "" << false << false << QStringList() << QStringList();
    QTest::newRow("another program's notice")
        << "stop"
        << "" << true << false << QStringList() << QStringList();
    QTest::newRow("a notice withdrawn before the click")
        << "stop"
        << "" << false << true << QStringList() << QStringList();
}

void tst_Notifier::actionInvokedRunsItsAction()
{
    QFETCH(QString, key);
    QFETCH(QString, token);
    QFETCH(bool, othersNotice);
    QFETCH(bool, withdrawnFirst);
    QFETCH(QStringList, ran);
    QFETCH(QStringList, clicks);
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"), withActions);
    DBusNotifier notifier(m_bus->connect("client"));
    Pressed pressed;
    // If the two tokens differ, nothing is logged, and the test fails on a missing click.
    notifier.setClickHandler([&pressed](const ActivationToken &passed) {
        // The one token the server passes serves the session, whichever kind it is.
        if (passed.x11 == passed.wayland)
            pressed.clicks << passed.wayland;
    });

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", pressed.alarmButtons());
    // Waiting for each answer before the next post fixes the alarm as 1 and the countdown as 2,
    // the ids used in the invokeAction calls below.
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", pressed.marker());
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), 2u);
    if (withdrawnFirst)
        notifier.withdraw(Notice::Alarm);

    m_server->invokeAction(othersNotice ? 77u : 1u, key, token);
    // The server's signals arrive in order: once the marker has run, the click above has been seen.
    m_server->invokeAction(2, "marker");
    QTRY_VERIFY(pressed.ran.contains("marker"));
    // Takes out the marker's own entry, so that the ran column lists just what the click under
    // test caused.
    pressed.ran.removeAll("marker");
    QCOMPARE(pressed.ran, ran);
    QCOMPARE(QStringList(pressed.clicks.cbegin(), pressed.clicks.cend()), clicks);
}

// The missed alarm's notice beside the two others, with a button that brings the window back.
void tst_Notifier::buttonThatRunsNothingIsAClick()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"), withActions);
    DBusNotifier notifier(m_bus->connect("client"));
    Pressed pressed;
    notifier.setClickHandler(
        [&pressed](const ActivationToken &passed) { pressed.clicks << passed.wayland; });
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", pressed.alarmButtons());
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.", pressed.marker());
    notifier.post(Notice::MissedAlarm, "Missed alarm", "The alarm 07:30 AM was due.",
                  {{"show", "Show Zantorin", {}}});
    // The three posts are answered in order, so once the last has id 3 the alarm has 1 and the
    // countdown 2.
    QTRY_COMPARE(notifier.serverId(Notice::MissedAlarm), 3u);
    QCOMPARE(m_server->notifies.at(2).actions,
             (QStringList{"default", "Show Zantorin", "show", "Show Zantorin"}));

    // The button's callback is empty, so pressing it must reach the click handler, token included,
    // as a click on the notice itself would.
    m_server->invokeAction(3, "show", "xdg-token-9");
    m_server->invokeAction(2, "marker");
    QTRY_VERIFY(pressed.ran.contains("marker"));
    QCOMPARE(QStringList(pressed.clicks.cbegin(), pressed.clicks.cend()),
             QStringList{"xdg-token-9"});
    // Neither alarm button ran and the alarm's id is still there, so a click on one notice leaves
    // the others alone.
    QCOMPARE(pressed.ran, QStringList{"marker"});
    QCOMPARE(notifier.serverId(Notice::Alarm), 1u);
}

void tst_Notifier::dismissedNoticeIsPostedAfresh()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"), withActions);
    DBusNotifier notifier(m_bus->connect("client"));
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);

    m_server->dismiss(1);
    // The id is dropped when the server's signal arrives. Posting before that could still name
    // notice 1 as the one to replace.
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 0u);
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", {});
    QTRY_COMPARE(m_server->notifies.size(), 2);
    QCOMPARE(m_server->notifies.at(1).replaces, 0u);
    // Nothing is left to close.
    notifier.withdraw(Notice::Alarm);
    // The list holds 2 alone, since notice 1 was closed by the server and needs no call. The
    // withdraw may come before the answer with id 2; the close then follows that answer.
    QTRY_COMPARE(m_server->closes, QList<uint>{2});
}

// What one server can do must not be carried over to the next. If it were, the second alarm would
// arrive without its buttons.
void tst_Notifier::aNewServerIsAskedAgain()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    DBusNotifier notifier(m_bus->connect("client"));
    Pressed pressed;
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.", pressed.alarmButtons());
    QTRY_COMPARE(m_server->notifies.size(), 1);
    QCOMPARE(m_server->notifies.at(0).actions, QStringList());
    notifier.withdraw(Notice::Alarm);

    // The server is replaced by one that shows buttons.
    m_server.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    // Asks over a connection of its own and waits until the name is free, because the second
    // server must be able to register it.
    QTRY_VERIFY(
        !m_bus->connect("probe").interface()->isServiceRegistered("org.freedesktop.Notifications"));
    // A new connection name gives the second server a connection of its own, so the owner of the
    // service name really changes.
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server2"), withActions);
    QVERIFY(m_server->registered);
    QTRY_VERIFY(
        m_bus->connect("probe").interface()->isServiceRegistered("org.freedesktop.Notifications"));

    notifier.post(Notice::Alarm, "Alarm 07:35 PM", "The alarm is ringing.", pressed.alarmButtons());
    // The count is 1 again because the second fake starts with an empty log.
    QTRY_COMPARE(m_server->notifies.size(), 1);
    // Skips the default pair and compares the two buttons alone.
    QCOMPARE(m_server->notifies.at(0).actions.mid(2),
             (QStringList{"stop", "Stop", "snooze", "Snooze 5 min"}));
}

QTEST_MAIN(tst_Notifier)
#include "tst_notifier.moc"
