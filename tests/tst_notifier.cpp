#include "PrivateBus.h"

#include "shell/platform/DBusNotifier.h"
#include "shell/services/AppTitle.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QtTest>

namespace {

using Notice = Notifier::Notice;

struct NotifyCall
{
    QString app;
    uint replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
    int timeout = -1;
};

// A notification server that shows nothing and writes down what it is asked.
// It can hold back its answers to Notify until the test lets them go.
class FakeNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationServer(const QDBusConnection &bus)
        : m_bus(bus)
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                             QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void answerHeldCalls()
    {
        for (const auto &[message, id] : std::as_const(m_held))
            m_bus.send(message.createReply(id));
        m_held.clear();
    }

    bool registered = false;
    bool holdAnswers = false;
    QList<NotifyCall> notifies;
    QList<uint> closes;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &hints, int timeout)
    {
        notifies.append({app, replaces, icon, summary, body, hints, timeout});
        const uint id = replaces != 0 ? replaces : ++m_lastId;
        if (holdAnswers) {
            setDelayedReply(true);
            m_held.append({message(), id});
        }
        return id;
    }
    void CloseNotification(uint id) { closes.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QDBusConnection m_bus;
    uint m_lastId = 0;
    QList<std::pair<QDBusMessage, uint>> m_held;
};

} // namespace

class tst_Notifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postsThenWithdraws();
    void samePostReplacesAndKindsStayApart();
    void withdrawnBeforeTheAnswerStillCloses_data();
    void withdrawnBeforeTheAnswerStillCloses();
    void endingTheProgramTakesItsNoticesDown();
    void serverStartedLaterGetsTheNextNotice();
    void noBusIsNoError();

private:
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
};

void tst_Notifier::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY(m_bus->isRunning());
}

void tst_Notifier::cleanup()
{
    m_server.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    m_bus.reset();
}

void tst_Notifier::postsThenWithdraws()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    QVERIFY(m_server->registered);
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
    QTRY_COMPARE(m_server->notifies.size(), 1);
    const NotifyCall call = m_server->notifies.first();
    QCOMPARE(call.app, "Zantorin");
    QCOMPARE(call.icon, desktopId());
    QCOMPARE(call.replaces, 0u);
    QCOMPARE(call.summary, "Alarm 07:30 PM");
    QCOMPARE(call.body, "The alarm is ringing.");
    QCOMPARE(call.hints.value("desktop-entry").toString(), desktopId());
    QCOMPARE(call.timeout, 0);

    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    notifier.withdraw(Notice::Alarm);
    QTRY_COMPARE(m_server->closes, QList<uint>{1});
    QCOMPARE(notifier.serverId(Notice::Alarm), 0u);
}

void tst_Notifier::samePostReplacesAndKindsStayApart()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), 2u);
    notifier.post(Notice::Alarm, "Alarm 07:35 AM", "The alarm is ringing.");
    QTRY_COMPARE(m_server->notifies.size(), 3);
    QCOMPARE(m_server->notifies.at(1).replaces, 0u);
    QCOMPARE(m_server->notifies.at(2).replaces, 1u);

    notifier.withdraw(Notice::Countdown);
    notifier.withdraw(Notice::Countdown);
    QTRY_COMPARE(m_server->closes, QList<uint>{2});
    // Countdown withdrawn, alarm still up; posting the countdown again makes a new notice.
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
    QTRY_COMPARE(m_server->notifies.size(), 4);
    QCOMPARE(m_server->notifies.at(3).replaces, 0u);
    QCOMPARE(notifier.serverId(Notice::Alarm), 1u);
    QTRY_COMPARE(notifier.serverId(Notice::Countdown), 3u);
}

void tst_Notifier::endingTheProgramTakesItsNoticesDown()
{
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    {
        DBusNotifier notifier(m_bus->connect("client"));
        notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
        notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
        QTRY_COMPARE(notifier.serverId(Notice::Countdown), 2u);
        QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
    }
    QTRY_COMPARE(m_server->closes.size(), 2);
    QCOMPARE(QSet<uint>(m_server->closes.cbegin(), m_server->closes.cend()), QSet<uint>({1, 2}));
}

void tst_Notifier::withdrawnBeforeTheAnswerStillCloses_data()
{
    QTest::addColumn<bool>("postAgain");
    QTest::addColumn<uint>("keptId");
    QTest::newRow("withdrawn") << false << 0u;
    QTest::newRow("posted again") << true << 2u;
}

void tst_Notifier::withdrawnBeforeTheAnswerStillCloses()
{
    QFETCH(bool, postAgain);
    QFETCH(uint, keptId);
    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    m_server->holdAnswers = true;
    DBusNotifier notifier(m_bus->connect("client"));

    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
    QTRY_COMPARE(m_server->notifies.size(), 1);
    if (postAgain) {
        notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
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
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
    notifier.withdraw(Notice::Alarm);
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
    // A call on the same connection is answered only after the posts above.
    QVERIFY(!client.interface()->isServiceRegistered("org.freedesktop.Notifications"));

    m_server = std::make_unique<FakeNotificationServer>(m_bus->connect("server"));
    QVERIFY(m_server->registered);
    notifier.withdraw(Notice::Alarm);
    notifier.post(Notice::Alarm, "Alarm 07:35 PM", "The alarm is ringing.");
    QTRY_COMPARE(m_server->notifies.size(), 1);
    QCOMPARE(m_server->notifies.first().summary, "Alarm 07:35 PM");
    QCOMPARE(m_server->notifies.first().replaces, 0u);
    QTRY_COMPARE(notifier.serverId(Notice::Alarm), 1u);
}

void tst_Notifier::noBusIsNoError()
{
    const QString nowhere = "unix:path=" + m_bus->address().section('=', 1, 1) + "-gone";
    DBusNotifier notifier(QDBusConnection::connectToBus(nowhere, "client"));
    notifier.post(Notice::Countdown, "Time is up", "The countdown has run out.");
    notifier.post(Notice::Alarm, "Alarm 07:30 PM", "The alarm is ringing.");
    notifier.withdraw(Notice::Countdown);
    notifier.withdraw(Notice::Alarm);
    QCOMPARE(notifier.serverId(Notice::Alarm), 0u);
}

QTEST_MAIN(tst_Notifier)
#include "tst_notifier.moc"
