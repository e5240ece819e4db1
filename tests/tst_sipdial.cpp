// Dialing through a SIP account: the program drives a real baresip over its control
// socket, and that baresip calls a second one, which answers on its own, all on the
// loopback address with no registrar.
#include "BaresipInstance.h"
#include "FakeCallBox.h"
#include "ModemRig.h"
#include "TestSuite.h"
#include "WayRig.h"

#include "app/DialWays.h"
#include "platform/baresip/BaresipControl.h"
#include "platform/baresip/BaresipDialBackend.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Checks a SIP call from both ends, and the message when no baresip answers. SipRig writes the
// control address and domain into the program's settings before a dial, and a Watcher listens on a
// baresip directly, so the outcome isn't judged by the program's word alone. In the answered call
// a timer acts during the dial's wait, as the dial returns only after the hang-up. This constant
// is the application name those settings are written under.
const QString app = QStringLiteral("Zantorin");

// A control connection of the test's own, to watch what one baresip does.
struct Watcher
{
    explicit Watcher(const QString &address)
    {
        // Set before open(), so that no event can arrive without a handler. It captures this, so a
        // Watcher must stay where it was built.
        control.setMessageHandler([this](const QJsonObject &m) {
            if (m.value(QStringLiteral("class")).toString() == QLatin1String("call"))
                events.append(m.value(QStringLiteral("type")).toString());
        });
        opened = control.open(address, &reason);
    }
    // Sends a command and waits up to three seconds for the response with the same token,
    // "test-listcalls" for listcalls. Without one it returns "none", which a caller's check then
    // fails on.
    QString ask(const QString &command)
    {
        const QString token = QStringLiteral("test-") + command;
        control.send({{QStringLiteral("command"), command}, {QStringLiteral("token"), token}});
        const std::optional<QJsonObject> answer = control.waitForResponse(token, 3000);
        return answer ? answer->value(QStringLiteral("data")).toString() : QStringLiteral("none");
    }
    BaresipControl control;
    QStringList events;
    QString reason;
    bool opened = false;
};

struct SipRig : WayRig
{
    SipRig()
        : WayRig(QStringLiteral("sip"))
    {}
    // Both settings are written each time, so leaving out the domain writes an empty one.
    void useControl(const QString &address, const QString &domain = {})
    {
        rig.settings.writeMany(app,
                               {{QStringLiteral("Dialing"), QStringLiteral("Sip"), address},
                                {QStringLiteral("Dialing"), QStringLiteral("SipDomain"), domain}});
    }
};

} // namespace

class tst_SipDial : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // This slot hides the base class's, which would not run unless called here. A skip in
        // initTestCase() skips the tests that follow.
        TestSuite::initTestCase();
        const QString missing = BaresipInstance::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void callReachesCalleeAndHangUpEndsItOnBothSides();
    void baresipNotRunning();
};

void tst_SipDial::callReachesCalleeAndHangUpEndsItOnBothSides()
{
    BaresipInstance caller(QStringLiteral("caller"), false);
    BaresipInstance callee(QStringLiteral("5551234"), true);
    QVERIFY2(caller.start(), qPrintable(caller.error()));
    QVERIFY2(callee.start(), qPrintable(callee.error()));
    // Connected before the dial, so that the callee's events are seen from the start of the call.
    Watcher atCallee(callee.controlAddress());
    QVERIFY2(atCallee.opened, qPrintable(atCallee.reason));

    SipRig sip;
    // The callee's own address serves as the domain, so 555-1234 becomes user 5551234 there, the
    // name the callee was started with.
    sip.useControl(caller.controlAddress(), callee.sipAddress());
    QVERIFY(sip.ways.found(DialWays::Way::Sip)
                .contains(QStringLiteral("sip:caller@%1").arg(caller.sipAddress())));

    // The fake clock moves on as soon as the dial's wait has begun: a stopwatch started at
    // the answer starts ten seconds after the dial.
    const QDateTime dialedAt = sip.rig.clock.now();
    bool moved = false;
    QString shownWhenUp;
    QDateTime startedAt;
    int runstopWhenUp = -1;
    QTimer watch;
    // The state during the call is only saved here and compared after the dial, because a failed
    // QCOMPARE would return from the lambda and not from the test.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!moved && sip.rig.dialer().dialing()) {
            moved = true;
            sip.rig.clock.advance(10);
        }
        // Both sides must agree that the call is up before it is hung up; the open box alone
        // speaks only for the program.
        if (sip.box.isOpen && atCallee.events.contains(QLatin1String("CALL_ESTABLISHED"))) {
            shownWhenUp = sip.rig.form().Text5->text();
            startedAt = sip.rig.window->stopwatch().Stopwtime;
            runstopWhenUp = sip.rig.window->stopwatch().runstop;
            sip.box.hangUp();
        }
    });
    // An interval of 0 fires on each pass of the event loop, so the clock moves before the answer
    // is handled.
    watch.start(0);
    QVERIFY2(
        sip.rig.dial(QStringLiteral("555-1234"), 10000),
        qPrintable(
            QStringLiteral("no answer; caller: %1\ncallee: %2").arg(caller.log(), callee.log())));
    watch.stop();

    QCOMPARE(sip.box.opened, QStringList{"The call is up. Click Hang Up to end it."});
    QCOMPARE(shownWhenUp, QStringLiteral("Answered555-1234"));
    QCOMPARE(runstopWhenUp, 1);
    // The start time is the answer's, ten seconds on; a stopwatch started with the dial would show
    // dialedAt itself.
    QCOMPARE(startedAt, dialedAt.addSecs(10));
    QCOMPARE(sip.rig.dialogs.messageCount(), 0);
    QCOMPARE(sip.rig.form().Text5->text(), QStringLiteral("555-1234"));

    // The hang-up reaches the callee over the network, possibly after the dial has returned, so
    // its event is waited for.
    QVERIFY2(QTest::qWaitFor([&] { return atCallee.events.contains(QLatin1String("CALL_CLOSED")); },
                             5000),
             qPrintable(atCallee.events.join(u' ')));
    Watcher atCaller(caller.controlAddress());
    QVERIFY(atCaller.opened);
    QVERIFY2(atCaller.ask(QStringLiteral("listcalls")).contains(QLatin1String("(0)")),
             "the caller still has a call");
}

void tst_SipDial::baresipNotRunning()
{
    SipRig sip;
    // A port that nothing listens on: a baresip that is not running.
    sip.useControl(QStringLiteral("127.0.0.1:1"));
    sip.rig.form().Check1->setChecked(true);
    // A refused connection ends the dial by itself, well before any call could be set up.
    QVERIFY(sip.rig.dial(QStringLiteral("555-1234")));

    QCOMPARE(sip.rig.dialogs.messageCount(), 1);
    const QString message = sip.rig.dialogs.messageTexts().first();
    // Only the start is compared, as the text in the brackets gives the reason for the failure.
    QVERIFY2(message.startsWith(QLatin1String("baresip is not answering at 127.0.0.1:1 (")),
             qPrintable(message));
    QCOMPARE(sip.rig.window->stopwatch().runstop, 0);
    QCOMPARE(sip.rig.form().Text5->text(), QStringLiteral("555-1234"));
    // Looking for the account reports the same text as the failed dial.
    QCOMPARE(sip.ways.found(DialWays::Way::Sip), QStringList{message});
}

QTEST_MAIN(tst_SipDial)
#include "tst_sipdial.moc"
