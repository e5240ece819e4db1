/*
 * One running window per session. A start claims the program's name on the
 * session bus; a later start hands its request (raise, a tel: link, --dial)
 * to the window that holds it and ends with status 0, before it makes an
 * application object or a window of its own; and without a bus every start
 * is its own window.
 *
 * The bus is a private dbus-daemon. The running window is a window of this
 * test on fakes (or on a scripted modem), answering on the bus through the
 * program's own classes; the later starts are the real program.
 */
#include "FakeApplicationBus.h"
#include "FakeWindowRaiser.h"
#include "KillAtEnd.h"
#include "ModemRig.h"
#include "PrivateBus.h"
#include "ProgramEnvironment.h"
#include "ScriptedModem.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "app/OneWindow.h"
#include "app/WindowRequests.h"
#include "dialer/PhoneLinks.h"
#include "platform/bus/DBusApplicationBus.h"
#include "services/AppTitle.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Claim = ApplicationBus::Claim;
using Handover = ApplicationBus::Handover;
using Kind = AppRequest::Kind;

// Table columns and QFETCH keep their values in a QVariant, which needs these types known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Claim)
Q_DECLARE_METATYPE(Handover)
Q_DECLARE_METATYPE(StartDecision)
Q_DECLARE_METATYPE(TelRefusal)

namespace {

// The calls that the tests build by hand go to this path and interface, so both must match what
// DBusApplicationBus exports.
const QString appPath = QStringLiteral("/io/github/zantorin/Zantorin");
const QString appInterface = QStringLiteral("org.freedesktop.Application");
const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");

// Check ended first. While it is false, the program did not start or was killed after the time
// limit, and the other two fields keep their defaults. An exitCode of -1 with ended set means a
// crash.
struct Finished
{
    bool ended = false;
    int exitCode = -1;
    QByteArray errors;
};

// Runs the real program to its end while this test's event loop goes on, so that the
// window here can answer it. A later start hands over, or gives up, within the bus's few
// seconds of waiting for an answer; one still running well after that is ended, and its
// errors say so.
Finished runProgram(const QStringList &arguments, const QProcessEnvironment &environment)
{
    constexpr int endsWithinMs = 15000;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZANTORIN_PROGRAM), arguments);
    Finished finished;
    if (!program.waitForStarted(10000)) {
        finished.errors = program.errorString().toUtf8();
        return finished;
    }
    finished.ended = QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; },
                                     endsWithinMs);
    if (!finished.ended) {
        program.kill();
        program.waitForFinished(5000);
        finished.errors = "still running after " + QByteArray::number(endsWithinMs / 1000) +
                          " s: it neither handed over nor gave up\n" +
                          program.readAllStandardError();
        return finished;
    }
    finished.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    finished.errors = program.readAllStandardError();
    return finished;
}

// An X display with no server behind it.
QString noDisplay()
{
    for (int number = 32123;; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

// A call from another connection, answered while this test's event loop runs.
QDBusMessage callAndWait(QDBusConnection connection, const QDBusMessage &call)
{
    // Sent without blocking, because the object that answers lives in this same process and needs
    // the event loop.
    QDBusPendingCallWatcher watcher(connection.asyncCall(call));
    // On a timeout the caller gets a default message, whose type is InvalidMessage, so a check for
    // ReplyMessage or ErrorMessage fails.
    if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 10000))
        return QDBusMessage();
    return watcher.reply();
}

// The running window of these tests: a window of this process that claims the name on the
// private bus and carries out what it is handed.
class RunningWindow
{
public:
    // Members are built in the order they are declared: raiser comes before m_requests, which is
    // handed a reference to it here.
    RunningWindow(PrivateBus &bus, Zantorin &window)
        : m_bus(bus.connect(QStringLiteral("running")))
        , m_requests(window, raiser)
    {
        // The name is claimed before the receiver is set. A call that arrives in between is not
        // lost but waits, as requestsBeforeTheReceiverWait() checks.
        claim = m_bus.claim();
        m_bus.setReceiver([this](const AppRequest &request) { m_requests.handedOver(request); });
    }

    // Holds the answer to the claim; a test has to check it for Claim::First, since the
    // constructor reports nothing.
    Claim claim;
    FakeWindowRaiser raiser;

private:
    DBusApplicationBus m_bus;
    WindowRequests m_requests;
};

// A running window that dials through a scripted modem.
struct DialingWindow
{
    // The order of these members matters twice. The rig needs the modem's device path and the
    // running window needs both bus and rig, so each must exist before its user; they are
    // destroyed in reverse. The tests also unpack the struct by position with auto &[bus, modem,
    // rig, running].
    PrivateBus bus;
    ScriptedModem modem;
    ModemRig rig{modem.devicePath()};
    RunningWindow running{bus, *rig.window};

    bool isReady() const
    {
        // Check this before anything else in a test: without a bus, a modem or the name, later
        // waits would only run into their time limits.
        return bus.isRunning() && modem.isReady() && running.claim == Claim::First;
    }
};

} // namespace

class tst_OneWindow : public TestSuite
{
    Q_OBJECT

private slots:
    void startOrHandOver_data();
    void startOrHandOver();
    void requestsReachTheWindow_data();
    void requestsReachTheWindow();
    void ownRequestWaitsForTheEventLoop();

    void claimOnTheBus();
    void noBusMeansOwnWindow();
    void requestsBeforeTheReceiverWait();
    void callsFromTheBus_data();
    void callsFromTheBus();

    void laterStartHandsOver_data();
    void laterStartHandsOver();
    void laterStartWithSilentHolderFails();
    void handedOverDialReachesTheModem();
    void linkDuringHandedOverDialWaits();
    void firstStartDialsAtOnce();
};

void tst_OneWindow::startOrHandOver_data()
{
    // The two lists are the answers the fake bus gives, in order; handedOver is the number of
    // handover attempts expected.
    QTest::addColumn<QList<Claim>>("claims");
    QTest::addColumn<QList<Handover>>("handovers");
    QTest::addColumn<StartDecision>("decision");
    QTest::addColumn<int>("handedOver");

    QTest::newRow("first start") << QList<Claim>{Claim::First} << QList<Handover>{}
                                 << StartDecision::OpenWindow << 0;
    QTest::newRow("no bus") << QList<Claim>{Claim::NoBus} << QList<Handover>{}
                            << StartDecision::OpenWindow << 0;
    QTest::newRow("running, answers")
        << QList<Claim>{Claim::Running} << QList<Handover>{Handover::Delivered}
        << StartDecision::HandedOver << 1;
    QTest::newRow("running, no answer")
        << QList<Claim>{Claim::Running} << QList<Handover>{Handover::Failed}
        << StartDecision::NotAnswered << 1;
    // The first claim finds a window, the handover finds no owner any more, and the second claim
    // wins the name. So this start opens a window after one attempt.
    QTest::newRow("window ended in between: claim again")
        << QList<Claim>{Claim::Running, Claim::First} << QList<Handover>{Handover::NoOwner}
        << StartDecision::OpenWindow << 1;
    QTest::newRow("another window came in between")
        << QList<Claim>{Claim::Running, Claim::Running}
        << QList<Handover>{Handover::NoOwner, Handover::Delivered} << StartDecision::HandedOver
        << 2;
    // Two rounds are the limit: after the second NoOwner the start gives up with NotAnswered
    // instead of claiming for a third time.
    QTest::newRow("holder never answers, twice")
        << QList<Claim>{Claim::Running, Claim::Running}
        << QList<Handover>{Handover::NoOwner, Handover::NoOwner} << StartDecision::NotAnswered << 2;
}

void tst_OneWindow::startOrHandOver()
{
    QFETCH(QList<Claim>, claims);
    QFETCH(QList<Handover>, handovers);
    QFETCH(StartDecision, decision);
    QFETCH(int, handedOver);
    FakeApplicationBus bus;
    bus.claimAnswers = claims;
    bus.handoverAnswers = handovers;
    const AppRequest request{Kind::Open, QStringLiteral("tel:555"), {}, {"wl", "x11"}};

    // The leading :: picks the free function; inside the class the plain name means this test
    // slot.
    QCOMPARE(::startOrHandOver(bus, request), decision);
    // As many claims as scripted answers: none was left unused and no further claim was made.
    QCOMPARE(bus.claims, claims.size());
    QCOMPARE(bus.handedOver.size(), handedOver);
    // Each attempt must carry the whole request, tokens included, so a second try loses nothing.
    for (const AppRequest &sent : std::as_const(bus.handedOver))
        QCOMPARE(sent, request);
}

void tst_OneWindow::requestsReachTheWindow_data()
{
    QTest::addColumn<AppRequest>("request");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("dialed");

    const ActivationToken token{QStringLiteral("wayland-token"), QStringLiteral("id_TIME42")};
    QTest::newRow("raise only") << AppRequest{Kind::Activate, {}, {}, token} << "555-0000" << false;
    // A caller in the suites' locale, the United States, dials a number there with its 1.
    QTest::newRow("link") << AppRequest{Kind::Open, "tel:+1-201-555-0123", {}, token}
                          << "1 201-555-0123" << false;
    QTest::newRow("dial") << AppRequest{Kind::Dial, {}, "555-1234", token} << "555-1234" << true;
}

void tst_OneWindow::requestsReachTheWindow()
{
    QFETCH(AppRequest, request);
    QFETCH(QString, number);
    QFETCH(bool, dialed);
    TestRig rig;
    rig.form().Text5->setText(QStringLiteral("555-0000"));
    // Puts an OK on the fake serial port when the window yields during a dial, so the dial row
    // gets its modem answer without a real device.
    rig.events.onYield = [&rig] { rig.serial.pending.append("OK"); };
    FakeWindowRaiser raiser;
    WindowRequests requests(*rig.window, raiser);

    requests.handedOver(request);

    QCOMPARE(raiser.raises.size(), 1);
    QCOMPARE(raiser.raises.first().window, rig.window.get());
    // The token has to arrive unchanged with the raise, whichever kind of request brought it.
    QCOMPARE(raiser.raises.first().token, request.token);
    QCOMPARE(rig.form().Text5->text(), number);
    // Dialing opens the port once; the other two requests must not touch it.
    QCOMPARE(rig.serial.opens, dialed ? 1 : 0);

    // After the end, nothing of a late request is done.
    rig.window->endProgram();
    requests.handedOver({Kind::Open, QStringLiteral("tel:555-9999"), {}, {}});
    QCOMPARE(raiser.raises.size(), 1);
    QCOMPARE(rig.form().Text5->text(), number);
}

void tst_OneWindow::ownRequestWaitsForTheEventLoop()
{
    TestRig rig;
    FakeWindowRaiser raiser;
    WindowRequests requests(*rig.window, raiser);

    requests.startWith({Kind::Open, QStringLiteral("tel:555-1234"), {}, {}});
    // Still empty here, because startWith() only queues the request. The next line turns the event
    // loop and the number appears.
    QCOMPARE(rig.form().Text5->text(), QString());
    QTRY_COMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    // The first start's window was just shown by its own launch: nothing to raise.
    QVERIFY(raiser.raises.isEmpty());
}

void tst_OneWindow::claimOnTheBus()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    // Kept in a unique_ptr so that the test can end this window at a chosen moment while the
    // second one lives on.
    auto first = std::make_unique<DBusApplicationBus>(bus.connect(QStringLiteral("first")));
    DBusApplicationBus second(bus.connect(QStringLiteral("second")));

    QCOMPARE(first->claim(), Claim::First);
    // Claiming again by the holder answers First once more and does not mistake its own name for
    // another window.
    QCOMPARE(first->claim(), Claim::First);
    QCOMPARE(second.claim(), Claim::Running);
    // The window's end lets the name go: the next start is the window.
    first.reset();
    // QTRY_COMPARE repeats the claim until it gives First, as the daemon may take a moment to see
    // that the name is free. Repeating is harmless, since a holder's further claims also answer
    // First.
    QTRY_COMPARE(second.claim(), Claim::First);
}

void tst_OneWindow::noBusMeansOwnWindow()
{
    QTemporaryDir dir;
    DBusApplicationBus bus(QDBusConnection::connectToBus(unreachableBusAddress(dir.path()),
                                                         QStringLiteral("nowhere")));
    QCOMPARE(bus.claim(), Claim::NoBus);
    // NoBus leads straight to OpenWindow, so even an empty request will do here.
    QCOMPARE(::startOrHandOver(bus, {}), StartDecision::OpenWindow);
    // Qt keeps a connection under its name until it is disconnected, so it is removed here by
    // hand.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

void tst_OneWindow::requestsBeforeTheReceiverWait()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    DBusApplicationBus running(bus.connect(QStringLiteral("running")));
    QCOMPARE(running.claim(), Claim::First);

    QDBusMessage open =
        QDBusMessage::createMethodCall(desktopId(), appPath, appInterface, QStringLiteral("Open"));
    open << QStringList{QStringLiteral("tel:555")} << QVariantMap();
    const QDBusMessage reply = callAndWait(bus.connect(QStringLiteral("later")), open);
    // The caller has its reply although no receiver is set yet, so a later start need not wait
    // until the window is finished.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    QList<AppRequest> received;
    running.setReceiver([&received](const AppRequest &request) { received.append(request); });
    // Setting the receiver must not call it on the spot. The waiting request comes from the event
    // loop, which the next line turns.
    QVERIFY(received.isEmpty());
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().link, QStringLiteral("tel:555"));
}

void tst_OneWindow::callsFromTheBus_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments"); // before the platform data
    QTest::addColumn<QVariantMap>("platformData");
    QTest::addColumn<AppRequest>("request"); // what the window receives
    QTest::addColumn<QString>("error");      // or the error the caller is answered with

    const QVariantMap tokens{{"activation-token", "wl-1"}, {"desktop-startup-id", "id_TIME7"}};
    const ActivationToken both{"wl-1", "id_TIME7"};
    // Builds the arguments of ActivateAction, the action's name and a list with one parameter. The
    // parameter may have any type, which the last row uses to send an integer in place of a text.
    const auto dial = [](const QVariant &number) {
        return QVariantList{
            "dial", QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(number))})};
    };
    QTest::newRow("Activate with both tokens")
        << "Activate" << QVariantList() << tokens << AppRequest{Kind::Activate, {}, {}, both} << "";
    // One request carries one link, so tel:2 is not passed on.
    QTest::newRow("Open takes the first link")
        << "Open" << QVariantList{QStringList{"tel:1", "tel:2"}} << tokens
        << AppRequest{Kind::Open, "tel:1", {}, both} << "";
    // An empty list of links turns into Activate, so the window is raised and no link is handled.
    QTest::newRow("Open of nothing only raises")
        << "Open" << QVariantList{QStringList()} << QVariantMap()
        << AppRequest{Kind::Activate, {}, {}, {}} << "";
    QTest::newRow("dial action") << "ActivateAction" << dial("555-1234") << tokens
                                 << AppRequest{Kind::Dial, {}, "555-1234", both} << "";
    // Only the bad token is dropped. The other token and the request itself still get through, so
    // a bad token does not make the call fail.
    QTest::newRow("token with a control character is dropped")
        << "Activate" << QVariantList()
        << QVariantMap{{"activation-token", "wl\n1"}, {"desktop-startup-id", "id_TIME7"}}
        << AppRequest{Kind::Activate, {}, {}, {{}, "id_TIME7"}} << "";
    QTest::newRow("over-long token is dropped")
        << "Activate" << QVariantList() << QVariantMap{{"activation-token", QString(1025, u'a')}}
        << AppRequest{Kind::Activate, {}, {}, {}} << "";
    QTest::newRow("token that is no text is dropped")
        << "Activate" << QVariantList() << QVariantMap{{"desktop-startup-id", 42}}
        << AppRequest{Kind::Activate, {}, {}, {}} << "";
    // In the error rows the request column is a mere placeholder; callsFromTheBus() returns before
    // it would compare it.
    QTest::newRow("unknown action")
        << "ActivateAction" << QVariantList{"quit", QVariant::fromValue(QVariantList())}
        << QVariantMap() << AppRequest{} << "org.freedesktop.DBus.Error.NotSupported";
    QTest::newRow("dial without a number")
        << "ActivateAction" << QVariantList{"dial", QVariant::fromValue(QVariantList())}
        << QVariantMap() << AppRequest{} << "org.freedesktop.DBus.Error.InvalidArgs";
    QTest::newRow("dial with a number that is no text")
        << "ActivateAction" << dial(5551234) << QVariantMap() << AppRequest{}
        << "org.freedesktop.DBus.Error.InvalidArgs";
}

void tst_OneWindow::callsFromTheBus()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QVariantMap, platformData);
    QFETCH(AppRequest, request);
    QFETCH(QString, error);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    DBusApplicationBus running(bus.connect(QStringLiteral("running")));
    QCOMPARE(running.claim(), Claim::First);
    QList<AppRequest> received;
    running.setReceiver([&received](const AppRequest &r) { received.append(r); });

    QDBusMessage call = QDBusMessage::createMethodCall(desktopId(), appPath, appInterface, method);
    call.setArguments(arguments + QVariantList{platformData});
    const QDBusConnection later = bus.connect(QStringLiteral("later"));
    const QDBusMessage reply = callAndWait(later, call);

    if (!error.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        // Requests reach the window in the order they came: once a raise sent after the
        // refused call has arrived, anything the refused call had let through would have too.
        QDBusMessage raise =
            QDBusMessage::createMethodCall(desktopId(), appPath, appInterface, "Activate");
        raise << QVariantMap();
        QCOMPARE(callAndWait(later, raise).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!received.isEmpty());
        QCOMPARE(received, QList<AppRequest>{AppRequest{}});
        return;
    }
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first(), request);
}

void tst_OneWindow::laterStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("number");     // in the number box afterwards
    QTest::addColumn<TelRefusal>("refusal"); // None: no message

    // The suites run in the United States: the fake number plan puts the US prefix before
    // a number abroad.
    const QString before = QStringLiteral("555-0000");
    QTest::newRow("no arguments: raise") << QStringList() << before << TelRefusal::None;
    // As a caller in the suites' locale, the United States, dials them.
    QTest::newRow("global") << QStringList{"tel:+1-201-555-0123"} << "1 201-555-0123"
                            << TelRefusal::None;
    QTest::newRow("local with phone-context")
        << QStringList{"tel:7042;phone-context=example.com"} << "7042" << TelRefusal::None;
    QTest::newRow("extension") << QStringList{"tel:+1-201-555-0123;ext=1234"} << "1 201-555-0123"
                               << TelRefusal::None;
    QTest::newRow("percent-escapes")
        << QStringList{"tel:%2B44%2020%207946%200018"} << "011 44 20 7946 0018" << TelRefusal::None;
    QTest::newRow("visual separators")
        << QStringList{"tel:(201) 555.0123"} << "(201) 555-0123" << TelRefusal::None;
    QTest::newRow("Qt's own options: read again, then handed over")
        << QStringList{"-platform", "offscreen", "tel:+1-201-555-0123"} << "1 201-555-0123"
        << TelRefusal::None;
    QTest::newRow("refused: tel: alone") << QStringList{"tel:"} << before << TelRefusal::NoNumber;
    QTest::newRow("refused: letters")
        << QStringList{"tel:1-800-FLOWERS"} << before << TelRefusal::NotDialable;
    QTest::newRow("refused: sip:")
        << QStringList{"sip:alice@example.com"} << before << TelRefusal::NotTel;
    QTest::newRow("refused: over-long")
        << QStringList{"tel:" + QString(3000, u'5')} << before << TelRefusal::TooLong;
    QTest::newRow("refused: control characters")
        << QStringList{"tel:555\n+++ATH"} << before << TelRefusal::ControlCharacter;
}

void tst_OneWindow::laterStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, number);
    QFETCH(TelRefusal, refusal);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    TestRig rig;
    rig.form().Text5->setText(QStringLiteral("555-0000"));
    RunningWindow running(bus, *rig.window);
    QCOMPARE(running.claim, Claim::First);

    QTemporaryDir home;
    QProcessEnvironment environment = programEnvironment(home.path(), bus.address());
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("wl-token"));
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launch_TIME1234"));
    // A display nobody serves: the hand-over makes no application object that would reach it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), noDisplay());
    const Finished later = runProgram(arguments, environment);

    QVERIFY2(later.ended, later.errors.constData());
    QVERIFY2(later.exitCode == 0, later.errors.constData());
    QTRY_COMPARE(running.raiser.raises.size(), 1);
    QCOMPARE(running.raiser.raises.first().token,
             (ActivationToken{QStringLiteral("wl-token"), QStringLiteral("launch_TIME1234")}));
    QTRY_COMPARE(rig.form().Text5->text(), number);
    const QStringList messages =
        refusal == TelRefusal::None ? QStringList() : QStringList{PhoneLinks::refusalText(refusal)};
    QTRY_COMPARE(rig.dialogs.messageTexts(), messages);
    QCOMPARE(rig.serial.opens, 0);
    // The later start left no settings of its own behind.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("config/Zantorin/Zantorin.ini"))));
}

// A holder of the name that exports nothing is no window to hand over to.
void tst_OneWindow::laterStartWithSilentHolderFails()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QDBusConnection holder = bus.connect(QStringLiteral("holder"));
    QVERIFY(holder.registerService(desktopId()));

    QTemporaryDir home;
    const Finished later =
        runProgram({QStringLiteral("tel:555")}, programEnvironment(home.path(), bus.address()));

    QVERIFY2(later.ended, later.errors.constData());
    QCOMPARE(later.exitCode, 1);
    QVERIFY2(later.errors.contains("did not answer"), later.errors.constData());
}

void tst_OneWindow::handedOverDialReachesTheModem()
{
    DialingWindow window;
    QVERIFY2(window.isReady(), qPrintable(window.bus.error()));
    auto &[bus, modem, rig, running] = window;
    modem.whenReceived(";\r", {"\r\nOK\r\n"});

    QTemporaryDir home;
    const Finished later = runProgram({QStringLiteral("--dial"), QStringLiteral("+1 201 555 0123")},
                                      programEnvironment(home.path(), bus.address()));

    QVERIFY2(later.ended, later.errors.constData());
    QVERIFY2(later.exitCode == 0, later.errors.constData());
    QTRY_COMPARE(modem.received(), QByteArray("ATDT1 201-555-0123;\rATH\r"));
    QTRY_COMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("1 201-555-0123"));
}

void tst_OneWindow::linkDuringHandedOverDialWaits()
{
    DialingWindow window;
    QVERIFY2(window.isReady(), qPrintable(window.bus.error()));
    auto &[bus, modem, rig, running] = window;

    QTemporaryDir home;
    QProcess later;
    later.setProcessEnvironment(programEnvironment(home.path(), bus.address()));
    const auto stopLater = killAtEnd(later);
    QString duringDial;
    QString handOverFailure;
    QElapsedTimer sinceLaterEnded;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        // Once the link has come and its start has ended, the modem answers the dial.
        if (later.state() != QProcess::NotRunning)
            return;
        if (!sinceLaterEnded.isValid())
            sinceLaterEnded.start();
        const bool failed = later.exitStatus() != QProcess::NormalExit || later.exitCode() != 0;
        if (!failed && !rig.window->links().waiting() && sinceLaterEnded.elapsed() < 2000)
            return;
        poll.stop();
        if (failed || !rig.window->links().waiting()) {
            // The hand-over failed: nothing else would end the dial.
            handOverFailure = QStringLiteral("the later start ended with %1, and %2 link waits: %3")
                                  .arg(later.exitCode())
                                  .arg(rig.window->links().waiting() ? "a" : "no")
                                  .arg(QString::fromLocal8Bit(later.readAllStandardError()));
            rig.form().CancelButton->click();
            return;
        }
        duringDial = rig.form().Text5->text();
        modem.send({"\r\nOK\r\n"});
    });
    modem.whenReceived(";\r", {}, [&] {
        later.start(QStringLiteral(ZANTORIN_PROGRAM), {QStringLiteral("tel:555-9999")});
        poll.start();
    });

    const bool dialEnded = rig.dial(QStringLiteral("555-1234"), 30000);
    QVERIFY2(handOverFailure.isEmpty(), qPrintable(handOverFailure));
    QVERIFY(dialEnded);

    QCOMPARE(later.exitCode(), 0);
    QCOMPARE(duringDial, QStringLiteral("Dialing555-1234"));
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-9999"));
    QCOMPARE(rig.window->focusWidget(), rig.form().DialButton);
}

// The real program as the first start: --dial sends the dial command at once, and the end
// of the program hangs up.
void tst_OneWindow::firstStartDialsAtOnce()
{
    ScriptedModem modem;
    QVERIFY(modem.isReady());
    QTemporaryDir home;
    const QProcessEnvironment environment = programEnvironment(home.path());
    IniSettingsStore settings(environment.value(QStringLiteral("XDG_CONFIG_HOME")));
    QVERIFY(settings.write(QStringLiteral("Zantorin"), QStringLiteral("Ports"),
                           QStringLiteral("COM1"), modem.devicePath()));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZANTORIN_PROGRAM),
                  {QStringLiteral("--dial"), QStringLiteral("(555) 123-4567")});
    QVERIFY(program.waitForStarted(10000));
    const auto stop = killAtEnd(program);

    // Compared once the command is whole, so that a wrong one fails at once.
    QTRY_VERIFY_WITH_TIMEOUT(modem.received().contains('\r'), 20000);
    QCOMPARE(modem.received(), QByteArray("ATDT(555) 123-4567;\r"));
    program.terminate();
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 20000);
    QCOMPARE(program.exitCode(), 0);
    QTRY_COMPARE(modem.received(), QByteArray("ATDT(555) 123-4567;\rATH\r"));
}

// The windows in these tests are widgets and need the full application object, unlike the number
// tests.
QTEST_MAIN(tst_OneWindow)
#include "tst_onewindow.moc"
