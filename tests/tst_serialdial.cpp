// Dialing through the real serial port class against a scripted modem on a
// pseudo-terminal, waiting in the real event loop.
#include "MessageFlood.h"
#include "ModemRig.h"
#include "ScriptedModem.h"
#include "TestSuite.h"

#include "timing/StopwatchText.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>

namespace {

const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");
const QString portText =
    QStringLiteral("COM1: not available. Change the CommPort property to another port.");

// Presses Cancel once the modem's answer has been taken by the port, so the
// dialer has seen every piece before it acts on the cancel.
void cancelOnceDelivered(ModemRig &rig, ScriptedModem &modem)
{
    // Owned by the window, so it is destroyed with the rig if the modem's answer is not delivered
    // before the test ends.
    auto *poll = new QTimer(rig.window.get());
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [&rig, &modem, poll] {
        if (!modem.delivered())
            return;
        // Stopped before the click, so that the timer cannot fire again and press Cancel twice
        // while the click is being handled. deleteLater() keeps the object alive until this
        // function has returned.
        poll->deleteLater();
        poll->stop();
        rig.form().CancelButton->click();
    });
    poll->start();
}

// The state the window must return to however an attempt ends: port closed, the number back
// without its prefix, Dial shown and enabled, Cancel hidden and disabled.
void checkIdle(ModemRig &rig, const QString &number)
{
    QVERIFY(!rig.dialer().dialing());
    QVERIFY(!rig.serial.isOpen());
    QCOMPARE(rig.form().Text5->text(), number);
    QVERIFY(rig.form().DialButton->isEnabled());
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for both
    // buttons in the tests that do not show the window.
    QVERIFY(!rig.form().DialButton->isHidden());
    QVERIFY(!rig.form().CancelButton->isEnabled());
    QVERIFY(rig.form().CancelButton->isHidden());
}

} // namespace

class tst_SerialDial : public TestSuite
{
    Q_OBJECT

private slots:
    void sendsDialCommandAndHangsUpOnOk_data();
    void sendsDialCommandAndHangsUpOnOk();
    void cancelSendsEscapeTwiceThenHangsUp();
    void doubleClickOnCancelDialsNoMore_data();
    void doubleClickOnCancelDialsNoMore();
    void answerCollectedAcrossPieces_data();
    void answerCollectedAcrossPieces();
    void refusalEndsTheAttempt_data();
    void refusalEndsTheAttempt();
    void earlierInputIsDiscarded();
    void floodWhileTheBoxIsOpenIsNotKept();
    void portFailureLeavesStopwatchAlone_data();
    void portFailureLeavesStopwatchAlone();
    void timeCallStartsStopwatchOnceDialed_data();
    void timeCallStartsStopwatchOnceDialed();
    void comm1IsReadAtEachDial();
    void vanishedPortLeavesCancelWorking_data();
    void vanishedPortLeavesCancelWorking();
    // Has to stay the last test. QtTest runs the slots in the order declared, and after this one
    // no dial could wait in an event loop any more.
    void programEndHangsUpAndLeavesWait_data();
    void programEndHangsUpAndLeavesWait();
};

// The number goes out as typed, blanks and parentheses included, between ATDT and the closing
// semicolon. A number of three blanks is dialed like any other.
void tst_SerialDial::sendsDialCommandAndHangsUpOnOk_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("hyphen") << "555-1234" << QByteArray("ATDT555-1234;\rATH\r");
    QTest::newRow("parentheses, blanks and hyphen")
        << "(555) 123-4567" << QByteArray("ATDT(555) 123-4567;\rATH\r");
    QTest::newRow("blanks only") << "   " << QByteArray("ATDT   ;\rATH\r");
}

void tst_SerialDial::sendsDialCommandAndHangsUpOnOk()
{
    QFETCH(QString, number);
    QFETCH(QByteArray, bytes);
    ScriptedModem modem;
    QVERIFY(modem.isReady());
    ModemRig rig(modem.devicePath());
    // The semicolon and carriage return end the dial command, so the scripted modem answers only
    // after the whole command has arrived.
    modem.whenReceived(";\r", {"\r\nOK\r\n"});

    // Nothing but the modem's answer can end the wait: no timer runs.
    QVERIFY(rig.dial(number));
    QCOMPARE(modem.received(), bytes);
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
    // The beep goes with the modem's OK; cancelled and refused attempts are checked for a count of
    // 0.
    QCOMPARE(rig.beeper.count, 1);
    checkIdle(rig, number);
}

void tst_SerialDial::cancelSendsEscapeTwiceThenHangsUp()
{
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    // An empty list keeps the modem silent. The function runs when the dial command has arrived,
    // so its checks see the window while the dial is waiting.
    modem.whenReceived(";\r", {}, [&rig] {
        QVERIFY(!rig.form().CancelButton->isHidden());
        QCOMPARE(rig.form().Text5->text(), QStringLiteral("Dialing555-1234"));
        rig.clickCancelSoon();
    });

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    // Cancel sends the escape sequence twice, without a carriage return, and then the hang-up. The
    // literal is split to show the parts.
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\r+++"
                                          "+++"
                                          "ATH\r"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.beeper.count, 0);
    // The flag must be down again once the attempt is over, so that the cancel does not reach into
    // the next dial.
    QCOMPARE(rig.dialer().CancelFlag, false);
    checkIdle(rig, QStringLiteral("555-1234"));
}

void tst_SerialDial::doubleClickOnCancelDialsNoMore_data()
{
    // Milliseconds from the release of the click on Cancel to the next press there.
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("dialsAgain");
    // Asked of the platform, so that the last two rows lie 1 ms on either side of the limit
    // wherever the test runs: with 400 ms the pauses are 399 and 401.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("double click") << 80 << false;
    QTest::newRow("just within the double-click interval") << interval - 1 << false;
    QTest::newRow("a click after the double-click interval") << interval + 1 << true;
}

// The second click lands on Dial, which Cancel has put back where it stood. Both clicks come
// from the window system with their times, as the user's do; the second after the first
// attempt has ended.
void tst_SerialDial::doubleClickOnCancelDialsNoMore()
{
    QFETCH(int, pause);
    QFETCH(bool, dialsAgain);
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QWindow *window = rig.window->windowHandle();
    QPushButton *cancel = rig.form().CancelButton;
    // Taken once in window coordinates and used for both clicks, as a user's pointer would stay
    // where it is.
    const QPoint at = cancel->mapTo(rig.window.get(), cancel->rect().center());
    // Where Cancel is clicked, Dial stands while no dial runs.
    QCOMPARE(rig.window->childAt(at), rig.form().DialButton);

    // Static, so that time runs on over the rows. The step of 100 seconds keeps the first click of
    // a row from pairing with the last one of the row before.
    static int windowSystemTime = 1000000; // in milliseconds, on from one row to the next
    windowSystemTime += 100000;
    const int pressedAt = windowSystemTime;
    const auto press = [&](int timestamp) {
        // The first of the two button arguments is the state after the event: the left button is
        // held after a press and none after a release.
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, timestamp);
    };
    const auto release = [&](int timestamp) {
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, timestamp);
    };
    modem.whenReceived(";\r", {}, [&] {
        // Deferred until the modem's function has returned, so the click reaches the program as an
        // event of its own while the dial waits.
        QTimer::singleShot(0, cancel, [&] {
            press(pressedAt);
            release(pressedAt + 60);
        });
    });
    // Should the second click dial, its attempt is cancelled as soon as it is sent.
    modem.whenReceived("ATH\rATDT", {}, [&rig] { rig.clickCancelSoon(); });

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\r++++++ATH\r"));
    // The pause counts from the first release, at 60 ms. In the first row the second press
    // therefore comes 140 ms after the first press, and its release at 200 ms.
    press(pressedAt + 60 + pause);
    release(pressedAt + 60 + pause + 60);
    // A second click that does dial starts a whole new attempt, which must be over before the
    // bytes are compared.
    QTRY_VERIFY(!rig.dialer().dialing());

    const QByteArray once = "ATDT555-1234;\r++++++ATH\r";
    // A click after the interval is a click on Dial in its own right, so the modem hears the
    // complete exchange, cancel included, a second time.
    QCOMPARE(modem.received(), dialsAgain ? once + once : once);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    checkIdle(rig, QStringLiteral("555-1234"));
    rig.window->hide();
}

// OK counts when its two capitals follow each other directly in the joined input, however the
// reads divide it. "O" and "K" in two pieces are accepted, while "O", a line end and "K" are not.
void tst_SerialDial::answerCollectedAcrossPieces_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("O, then K") << QByteArrayList{"O", "K"} << true;
    QTest::newRow("after the echo, split in a line")
        << QByteArrayList{"ATDT555-1234;\r", "\r\nO", "K\r\n"} << true;
    QTest::newRow("lower case") << QByteArrayList{"o", "k"} << false;
    QTest::newRow("mixed case") << QByteArrayList{"O", "k"} << false;
    QTest::newRow("O and K apart") << QByteArrayList{"O", "\r\n", "K"} << false;
}

void tst_SerialDial::answerCollectedAcrossPieces()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(bool, accepted);
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    // Without an accepted answer the dial would go on waiting, so those rows need a cancel. It is
    // pressed only after all pieces were delivered; earlier, the test could not tell an ignored
    // answer from one that was not read.
    modem.whenReceived(";\r", pieces, [&] {
        if (!accepted)
            cancelOnceDelivered(rig, modem);
    });

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    QVERIFY(modem.delivered());
    QCOMPARE(rig.dialogs.messageTexts().contains(pickUpText), accepted);
    QCOMPARE(rig.beeper.count, accepted ? 1 : 0);
    // The escape sequences appear only after a cancel, so the bytes also show which way the wait
    // ended.
    QCOMPARE(modem.received(), accepted ? QByteArray("ATDT555-1234;\rATH\r")
                                        : QByteArray("ATDT555-1234;\r++++++ATH\r"));
}

void tst_SerialDial::refusalEndsTheAttempt_data()
{
    // An empty message: not recognised, so only a cancel ends the wait.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QString>("message");
    QTest::newRow("ERROR") << QByteArrayList{"\r\nERROR\r\n"} << "The modem answered ERROR.";
    QTest::newRow("BUSY") << QByteArrayList{"\r\nBUSY\r\n"} << "The modem answered BUSY.";
    QTest::newRow("NO DIALTONE") << QByteArrayList{"\r\nNO DIALTONE\r\n"}
                                 << "The modem answered NO DIALTONE.";
    QTest::newRow("NO CARRIER") << QByteArrayList{"\r\nNO CARRIER\r\n"}
                                << "The modem answered NO CARRIER.";
    QTest::newRow("NO ANSWER") << QByteArrayList{"\r\nNO ANSWER\r\n"}
                               << "The modem answered NO ANSWER.";
    // The pieces join to NO CARRIER although no single read holds it, so the refusal has to be
    // looked for in the collected input.
    QTest::newRow("after the echo, split across reads")
        << QByteArrayList{"ATDT555-1234;\r", "\r\nNO CA", "RR", "IER\r\n"}
        << "The modem answered NO CARRIER.";
    QTest::newRow("lower case") << QByteArrayList{"\r\nbusy\r\n"} << QString();
    QTest::newRow("lower case, split") << QByteArrayList{"\r\nno car", "rier\r\n"} << QString();
}

void tst_SerialDial::refusalEndsTheAttempt()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QString, message);
    const bool refused = !message.isEmpty();
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    modem.whenReceived(";\r", pieces, [&] {
        if (!refused)
            cancelOnceDelivered(rig, modem);
    });
    // By the time the message is read, the modem is hung up and the window restored.
    QByteArray sentBeforeMessage;
    // Recorded while the box is open. Checked only after the dial, the same conditions would hold
    // even if the message had come before the clean-up.
    bool idleBeforeMessage = false;
    rig.dialogs.whileShowing = [&] {
        sentBeforeMessage = modem.received();
        idleBeforeMessage = !rig.dialer().dialing() && !rig.serial.isOpen() &&
                            rig.form().Text5->text() == QStringLiteral("555-1234") &&
                            !rig.form().DialButton->isHidden() &&
                            rig.form().CancelButton->isHidden();
    };

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    QVERIFY(modem.delivered());
    checkIdle(rig, QStringLiteral("555-1234"));
    QCOMPARE(rig.beeper.count, 0);
    if (refused) {
        // A refusal is hung up without the escape sequences that a cancel sends first.
        QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\rATH\r"));
        QCOMPARE(rig.dialogs.messageTexts(), QStringList{message});
        QCOMPARE(rig.dialogs.shown.first().style, 0);
        QCOMPARE(rig.dialogs.shown.first().title, QStringLiteral("ZANTORIN"));
        QCOMPARE(sentBeforeMessage, QByteArray("ATDT555-1234;\rATH\r"));
        QVERIFY(idleBeforeMessage);
    } else {
        QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\r++++++ATH\r"));
        QCOMPARE(rig.dialogs.texts(), QStringList());
    }
    QCOMPARE(rig.dialer().CancelFlag, false);
}

void tst_SerialDial::earlierInputIsDiscarded()
{
    ScriptedModem modem;
    // A modem that said OK before anyone asked: waiting in the device, unread.
    modem.send({"OK\r\n"});
    ModemRig rig(modem.devicePath());
    // The old OK must not end the wait, so the test needs this cancel. The escape sequences in the
    // bytes compared below prove that the cancel, not the waiting OK, ended the attempt.
    modem.whenReceived(";\r", {}, [&rig] { rig.clickCancelSoon(); });

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\r++++++ATH\r"));
}

// Nothing reads the port while the pick-up message is open: the flood must wait in the
// terminal, not in the program, and the next dial still hears the modem's OK after it.
void tst_SerialDial::floodWhileTheBoxIsOpenIsNotKept()
{
    // The flood is 50 times the growth allowed, so a program that read it while the box is open
    // would overshoot the limit by far.
    constexpr qint64 floodSize = 100 * 1024 * 1024;
    constexpr qint64 allowedGrowth = 2 * 1024 * 1024;
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    modem.whenReceived(";\r", {"\r\nOK\r\n"});
    MessageFlood flood;
    flood.arrange(rig.dialogs, modem, floodSize, allowedGrowth, {"\r\nOK\r\n"});

    QVERIFY(rig.dial(QStringLiteral("555-1234"), 60000));
    // A small amount taken and a sender held up belong together: the terminal's buffer filled and
    // nobody emptied it. The resident size checked next shows that the program did not store the
    // data either.
    QCOMPARE_LT(flood.taken, allowedGrowth);
    QVERIFY(flood.heldUp);
    QVERIFY2(flood.residentGrowth >= 0 && flood.residentGrowth < allowedGrowth,
             qPrintable(QStringLiteral("resident size grew by %1 bytes while the terminal took %2")
                            .arg(flood.residentGrowth)
                            .arg(flood.taken)));

    // The rest of the flood comes in during the next dial, and then the modem's OK.
    QVERIFY(rig.dial(QStringLiteral("555-1234"), 100000));
    // The whole flood has now gone through, so the second dial found its OK behind all that input.
    QCOMPARE(modem.flooded(), floodSize);
    QCOMPARE(rig.dialogs.messageTexts(), QStringList({pickUpText, pickUpText}));
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\rATH\rATDT555-1234;\rATH\r"));
}

void tst_SerialDial::portFailureLeavesStopwatchAlone_data()
{
    QTest::addColumn<bool>("plainFile");
    QTest::newRow("no such device") << false;
    QTest::newRow("a plain file, not a terminal") << true;
}

void tst_SerialDial::portFailureLeavesStopwatchAlone()
{
    QFETCH(bool, plainFile);
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyNone"));
    if (plainFile) {
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ModemRig rig(device);
    // Starts the stopwatch, which is then given 30 seconds and one tick by hand, so that the label
    // and the start time hold values a restart would change.
    rig.form().Command2->click();
    rig.clock.advance(30);
    rig.window->clockTick().Timer1_Timer();
    const QString shown = rig.form().Label2->text();
    const QDateTime started = rig.window->stopwatch().Stopwtime;
    // With this box ticked a successful dial restarts the stopwatch, as
    // timeCallStartsStopwatchOnceDialed() shows. Unticked, the comparisons below would hold
    // whatever the dialer did.
    QVERIFY(rig.form().Check1->isChecked());

    QString textDuringMessage;
    // When the port cannot be opened the message comes while the field still reads
    // "Dialing555-1234". After a refusal by the modem it is the other way round, and the number is
    // back before the message.
    rig.dialogs.whileShowing = [&] { textDuringMessage = rig.form().Text5->text(); };
    QVERIFY(rig.dial(QStringLiteral("555-1234")));

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{portText});
    QCOMPARE(textDuringMessage, QStringLiteral("Dialing555-1234"));
    QCOMPARE(rig.form().Label2->text(), shown);
    QCOMPARE(rig.window->stopwatch().runstop, 1);
    QCOMPARE(rig.window->stopwatch().Stopwtime, started);
    checkIdle(rig, QStringLiteral("555-1234"));
    // A plain file can be opened and written like a device. That it is still empty shows that no
    // dial command went into it.
    if (plainFile)
        QCOMPARE(QFileInfo(device).size(), 0);
}

void tst_SerialDial::timeCallStartsStopwatchOnceDialed_data()
{
    QTest::addColumn<bool>("timeCall");
    QTest::newRow("Time Call ticked") << true;
    QTest::newRow("Time Call not ticked") << false;
}

void tst_SerialDial::timeCallStartsStopwatchOnceDialed()
{
    QFETCH(bool, timeCall);
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    rig.form().Check1->setChecked(timeCall);
    // The stopwatch already runs when the dial begins, so a restart (0:00:00 plus 12 seconds) and
    // a stopwatch left alone (30 plus 12) lead to different texts at the end.
    rig.form().Command2->click();
    rig.clock.advance(30);
    rig.window->clockTick().Timer1_Timer();
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:30"));
    const QDateTime dialedAt = rig.clock.now();

    QString shownWhenDialed;
    QDateTime startWhenDialed;
    // Runs when the command has reached the modem, so it records what the dialer has done to the
    // stopwatch by that moment. The 12 seconds are added only after that.
    modem.whenReceived(";\r", {}, [&] {
        shownWhenDialed = rig.form().Label2->text();
        startWhenDialed = rig.window->stopwatch().Stopwtime;
        rig.clock.advance(12);
        rig.clickCancelSoon();
    });
    QVERIFY(rig.dial(QStringLiteral("555-1234")));

    if (timeCall) {
        QCOMPARE(shownWhenDialed, stopwatchResetText());
        QCOMPARE(startWhenDialed, dialedAt);
    } else {
        QCOMPARE(shownWhenDialed, QStringLiteral("0:00:30"));
        // The stopwatch was started 30 seconds before the dial, and an unticked box must leave
        // that start time as it was.
        QCOMPARE(startWhenDialed, dialedAt.addSecs(-30));
    }
    // It keeps running after the cancel; the dialer never stops it.
    QCOMPARE(rig.window->stopwatch().runstop, 1);
    rig.window->clockTick().Timer1_Timer();
    QCOMPARE(rig.form().Label2->text(),
             timeCall ? QStringLiteral("0:00:12") : QStringLiteral("0:00:42"));
}

// The same window dials twice while the COM1 setting changes in between. A port name remembered
// from the first dial would send the second number to the first modem.
void tst_SerialDial::comm1IsReadAtEachDial()
{
    ScriptedModem first;
    ScriptedModem second;
    ModemRig rig(first.devicePath());
    first.whenReceived(";\r", {"OK"});
    second.whenReceived(";\r", {"OK"});

    QVERIFY(rig.dial(QStringLiteral("111")));
    rig.pointComm1At(second.devicePath());
    QVERIFY(rig.dial(QStringLiteral("222")));

    QCOMPARE(first.received(), QByteArray("ATDT111;\rATH\r"));
    QCOMPARE(second.received(), QByteArray("ATDT222;\rATH\r"));
    // Dialing must only read the entry: it still names the second device afterwards.
    QCOMPARE(rig.settings.read(QStringLiteral("Zantorin"), QStringLiteral("Ports"),
                               QStringLiteral("COM1"), QString()),
             second.devicePath());
}

void tst_SerialDial::vanishedPortLeavesCancelWorking_data()
{
    QTest::addColumn<bool>("hungUp");
    QTest::newRow("far side gone") << false;
    QTest::newRow("device hung up, as when unplugged") << true;
}

void tst_SerialDial::vanishedPortLeavesCancelWorking()
{
    QFETCH(bool, hungUp);
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    // Turns false only when hangUp() is refused. The attempt is then cancelled at once so that the
    // dial returns and the row can be skipped.
    bool gone = true;
    modem.whenReceived(";\r", {}, [&] {
        if (hungUp)
            gone = modem.hangUp();
        else
            modem.vanish();
        if (!gone)
            rig.clickCancelSoon();
    });
    // Once the port has noticed, the user gives up.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The port has noticed the loss and closed, yet the dial is still waiting: losing the port
        // does not end the attempt, and Cancel has to work without a port to write to.
        if (rig.dialer().dialing() && !rig.serial.isOpen()) {
            poll.stop();
            rig.form().CancelButton->click();
        }
    });
    poll.start();

    // Kept instead of checked at once, because a row that could not hang up the terminal has to be
    // skipped before its result is judged.
    const bool ended = rig.dial(QStringLiteral("555-1234"));
    if (!gone)
        QSKIP("only root may hang up a terminal");
    QVERIFY(ended);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    checkIdle(rig, QStringLiteral("555-1234"));

    // The next modem plugged in dials as usual.
    ScriptedModem replacement;
    // Shows that nothing of the lost port stays behind: the same window opens another device,
    // hears its OK and hangs up.
    replacement.whenReceived(";\r", {"OK"});
    rig.pointComm1At(replacement.devicePath());
    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    QCOMPARE(replacement.received(), QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
}

void tst_SerialDial::programEndHangsUpAndLeavesWait_data()
{
    QTest::addColumn<bool>("dialerTold");
    QTest::newRow("the dialer is told, then the program ends") << true;
    QTest::newRow("only the program ends") << false;
}

// Last: ending the program leaves the application's event loops for good.
void tst_SerialDial::programEndHangsUpAndLeavesWait()
{
    QFETCH(bool, dialerTold);
    ScriptedModem modem;
    ModemRig rig(modem.devicePath());
    QString textAtEnd;
    // The quit handler runs while the dial waits.
    modem.whenReceived(";\r", {}, [&] {
        if (dialerTold) {
            // Puts the number back in the field at once, while the dial is still on the stack. A
            // save that follows directly must not find the "Dialing" prefix.
            rig.dialer().endOfProgram();
            // What a save at the end would read.
            textAtEnd = rig.form().Text5->text();
        }
        rig.events.endProgram();
        // Whatever the modem says now must not be acted on.
        modem.send({"OK\r\n"});
    });

    QVERIFY(rig.dial(QStringLiteral("555-1234")));
    // The end of the program hangs up without the escape sequences of a cancel. The OK sent after
    // the end brings neither a message nor a beep.
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.beeper.count, 0);
    // Without endOfProgram() nothing was recorded. The field is then put right as the dial
    // returns, which checkIdle() covers for both rows.
    if (dialerTold)
        QCOMPARE(textAtEnd, QStringLiteral("555-1234"));
    checkIdle(rig, QStringLiteral("555-1234"));
}

QTEST_MAIN(tst_SerialDial)
#include "tst_serialdial.moc"
