// Dialing through the real ModemManager in its test mode, on a private bus, with a scripted
// AT modem of the test's own behind it: what the modem is sent, the call's states in the
// window, Cancel and Hang Up, a refused call, and the modem list of the Dialing window.
#include "FakeCallBox.h"
#include "ModemRig.h"
#include "PrivateBus.h"
#include "SocketModem.h"
#include "TestModemManager.h"
#include "TestSuite.h"
#include "WayRig.h"

#include "app/DialWays.h"
#include "platform/modemmanager/ModemManagerDialBackend.h"

#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// How the scripted modem places a call: +CLCC lists it as alerting at the first look and
// active from the second on, until the hang-up.
struct CallScript
{
    // Anything but OK refuses the call: it is the reply to ATD, and no call is then listed.
    QByteArray dialAnswer = "OK";
    bool inCall = false;
    // Counts the +CLCC looks since the last ATD, which sets it back to 0 so that each call rings
    // first.
    int looks = 0;

    QByteArray answer(const QByteArray &command)
    {
        if (command.startsWith("ATD")) {
            inCall = dialAnswer == "OK";
            looks = 0;
            return dialAnswer;
        }
        // Takes each form of hanging up, so the script does not depend on which one the service
        // picks.
        if (command == "AT+CHUP" || command == "ATH" || command.startsWith("AT+CHLD=1")) {
            inCall = false;
            return "OK";
        }
        if (command == "AT+CLCC") {
            // A bare OK is an empty call list, which is how the end of the call shows in a later
            // look.
            if (!inCall)
                return "OK";
            // The increment comes after the comparison: the first look gives "+CLCC: 1,0,3,..."
            // for alerting, the second and later ones "+CLCC: 1,0,0,..." for active.
            const char *stat = looks++ == 0 ? "3" : "0";
            return QByteArrayLiteral("+CLCC: 1,0,") + stat +
                   QByteArrayLiteral(",0,0,\"5551234\",129\r\n\r\nOK");
        }
        // Empty means that the script has no reply of its own to this command.
        return {};
    }
};

} // namespace

// The bus, the modem and the service are started once and shared by the tests; just the script is
// fresh for each. This makes the order of the slots matter, as the last one ends the service.
class tst_ModemManagerDial : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void modemIsListed();
    void callGoesThroughTheModem_data();
    void callGoesThroughTheModem();
    void refusedCallShowsTheReason();
    // Last: the service is gone afterwards.
    void serviceGoneDuringCall();

private:
    QStringList callsOfModem();
    bool hungUp() const
    {
        const QByteArrayList sent = m_modem->commands();
        return std::any_of(sent.begin(), sent.end(), [](const QByteArray &c) {
            return c == "AT+CHUP" || c.startsWith("AT+CHLD=1");
        });
    }

    // Members go in reverse order, so the service is ended before the modem it talks to and the
    // bus it lives on.
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<SocketModem> m_modem;
    std::unique_ptr<TestModemManager> m_daemon;
    CallScript m_script;
};

void tst_ModemManagerDial::initTestCase()
{
    TestSuite::initTestCase();
    // A skip in initTestCase leaves out all the tests of the class, so none of them meets an empty
    // m_daemon.
    if (TestModemManager::program().isEmpty())
        QSKIP("ModemManager is not installed (scripts/deps.sh test installs it)");
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->error()));
    m_modem = std::make_unique<SocketModem>();
    QVERIFY(m_modem->isListening());
    // The handler is set before the service starts, so it is in place for the first command. It
    // reads m_script anew at each command, so a script replaced by init() takes effect without
    // setting the handler again.
    m_modem->handler = [this](const QByteArray &command) { return m_script.answer(command); };
    m_daemon = std::make_unique<TestModemManager>();
    QVERIFY2(m_daemon->start(*m_bus), qPrintable(m_daemon->error()));
    QVERIFY2(m_daemon->addModem(m_modem->port()), qPrintable(m_daemon->error()));
}

void tst_ModemManagerDial::init()
{
    // Runs before each test and each data row, and undoes the BUSY answer and any call state left
    // by the one before.
    m_script = CallScript();
}

QStringList tst_ModemManagerDial::callsOfModem()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ModemManager1"), m_daemon->modemPath(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.ModemManager1.Modem.Voice") << QStringLiteral("Calls");
    const QDBusMessage reply = m_daemon->connection().call(get, QDBus::Block, 2000);
    QStringList paths;
    // A failed call must not look like an empty list: the tests wait for isEmpty(), which this
    // entry keeps false.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("no answer")};
    // Properties.Get wraps the value in a variant, and QtDBus leaves the array of object paths
    // inside it undecoded, so it is read element by element.
    const QVariant calls = reply.arguments().first().value<QDBusVariant>().variant();
    const QDBusArgument list = calls.value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QDBusObjectPath path;
        list >> path;
        paths.append(path.path());
    }
    list.endArray();
    return paths;
}

void tst_ModemManagerDial::modemIsListed()
{
    ModemRig rig{QString()};
    // The connection is given as a function, which leads the search to the private bus of the
    // test.
    DialWays ways(rig.settings, [this] { return m_daemon->connection(); });
    const QList<FoundDevice> found = ways.find(QStringLiteral("modemmanager"));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().id, QStringLiteral("490154203237518"));
    QCOMPARE(found.first().text, QStringLiteral("Voice 9000, +15550001111 (490154203237518)"));
}

void tst_ModemManagerDial::callGoesThroughTheModem_data()
{
    QTest::addColumn<bool>("waitForAnswer");
    QTest::newRow("Cancel while it rings") << false;
    QTest::newRow("Hang Up once answered") << true;
}

void tst_ModemManagerDial::callGoesThroughTheModem()
{
    QFETCH(bool, waitForAnswer);
    WayRig through(QStringLiteral("modemmanager"), [this] { return m_daemon->connection(); });
    ModemRig &rig = through.rig;
    FakeCallBox &box = through.box;

    QStringList shown;
    // -1 stands for a state that was never seen, which the row that cancels expects for the open
    // call.
    int runstopWhileRinging = -1;
    int runstopWhenUp = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = rig.form().Text5->text();
        // Records a text only when it differs from the last one, so the list reads as the sequence
        // of states and not as one entry for each pass.
        if (shown.isEmpty() || shown.last() != text)
            shown.append(text);
        if (text.startsWith(QLatin1String("Ringing"))) {
            runstopWhileRinging = rig.window->stopwatch().runstop;
            if (!waitForAnswer)
                rig.form().CancelButton->click();
        }
        // The call box is open once the call is answered; hanging up there ends the call in the
        // row that waits.
        if (box.isOpen) {
            runstopWhenUp = rig.window->stopwatch().runstop;
            box.hangUp();
        }
    });
    // An interval of 0 fires in each pass of the event loop that rig.dial() runs, so that short
    // states such as Ringing are caught.
    watch.start(0);
    QVERIFY2(
        rig.dial(QStringLiteral("555-1234"), 15000),
        qPrintable(QStringLiteral("no progress: %1\n%2").arg(shown.join(u'|'), m_daemon->log())));
    watch.stop();

    // The hyphen is dropped on the way: 555-1234 goes out as ATD5551234;.
    QVERIFY2(m_modem->received("ATD5551234;"), m_modem->commands().join(' ').constData());
    // A call that the modem lists is released on its own (AT+CHLD=1 and its index); the
    // others are hung up with AT+CHUP.
    QVERIFY2(QTest::qWaitFor([this] { return hungUp(); }, 5000),
             m_modem->commands().join(' ').constData());
    QVERIFY(shown.contains(QStringLiteral("Dialing555-1234")));
    QVERIFY2(shown.contains(QStringLiteral("Ringing555-1234")),
             qPrintable(shown.join(u'|') + u' ' + m_modem->commands().join(' ')));
    // Ringing does not start the stopwatch; the answer does. A cancelled call therefore leaves it
    // at 0, and an answered one leaves it running after the hang-up.
    QCOMPARE(runstopWhileRinging, 0);
    QCOMPARE(shown.contains(QStringLiteral("Answered555-1234")), waitForAnswer);
    QCOMPARE(runstopWhenUp, waitForAnswer ? 1 : -1);
    QCOMPARE(rig.window->stopwatch().runstop, waitForAnswer ? 1 : 0);
    QCOMPARE(rig.dialogs.messageCount(), 0);
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    // The call object is gone once the attempt is over.
    QVERIFY2(QTest::qWaitFor([this] { return callsOfModem().isEmpty(); }, 5000),
             qPrintable(callsOfModem().join(u' ')));
}

void tst_ModemManagerDial::refusedCallShowsTheReason()
{
    m_script.dialAnswer = "BUSY";
    WayRig through(QStringLiteral("modemmanager"), [this] { return m_daemon->connection(); });
    ModemRig &rig = through.rig;
    FakeCallBox &box = through.box;

    QVERIFY2(rig.dial(QStringLiteral("555-1234"), 15000), qPrintable(m_daemon->log()));
    // The service tells a refusal by a reason of its own, which the message gives in words.
    QCOMPARE(rig.dialogs.messageCount(), 1);
    const QString message = rig.dialogs.messageTexts().first();
    // Just the frame of the sentence is checked, since the reason inside the parentheses depends
    // on what the service reports.
    QVERIFY2(message.startsWith(QLatin1String("The call did not go through (")) &&
                 message.endsWith(QLatin1String(").")),
             qPrintable(message));
    QVERIFY(m_modem->received("ATD5551234;"));
    QCOMPARE(rig.window->stopwatch().runstop, 0);
    // A refused call must never open the call box, not even for a moment.
    QVERIFY(box.opened.isEmpty());
    QVERIFY2(QTest::qWaitFor([this] { return callsOfModem().isEmpty(); }, 5000),
             qPrintable(callsOfModem().join(u' ')));
}

// Without udev, the test mode cannot take a modem away; the service that owns it can go.
void tst_ModemManagerDial::serviceGoneDuringCall()
{
    WayRig through(QStringLiteral("modemmanager"), [this] { return m_daemon->connection(); });
    ModemRig &rig = through.rig;
    FakeCallBox &box = through.box;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The timer keeps firing while the box is still open, so the second condition lets the
        // service be ended just once.
        if (box.isOpen && m_daemon)
            m_daemon.reset();
    });
    watch.start(0);
    // The dial has to end by itself within the 15 seconds: with the service gone, nobody is left
    // to report the end of the call.
    QVERIFY(rig.dial(QStringLiteral("555-1234"), 15000));
    watch.stop();

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{"ModemManager stopped during the call."});
    QVERIFY(!box.isOpen);
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    // A new search after the loss must name the missing service rather than list the modem from
    // before.
    QCOMPARE(through.ways.found(DialWays::Way::ModemManager),
             QStringList{"ModemManager is not running."});
}

QTEST_MAIN(tst_ModemManagerDial)
#include "tst_modemmanagerdial.moc"
