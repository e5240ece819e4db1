// The dialer's rules and its handling of the window, on a fake port whose
// input comes in scripted pieces, with the wait's passes run by the test.
#include "TestRig.h"
#include "TestSuite.h"

#include "dialer/DialRules.h"
#include "dialer/ModemAnswer.h"
#include "timing/StopwatchText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The message texts are compared whole, so a change of wording in the dialer must be made here
// too.
const QString noNumberText = QStringLiteral("No phone number, try again!");
const QString notValidText = QStringLiteral("Not a valid phone number, try again!");
// What a second dial gets while the first one still holds the port.
const QString portText =
    QStringLiteral("COM1: not available. Change the CommPort property to another port.");
const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");

// True only when both buttons have fully changed over, hidden and disabled alike. isHidden() asks
// for the button's own state, so the answer does not depend on the window being on screen, as
// isVisible() would.
bool cancelShown(MainForm &form)
{
    return !form.CancelButton->isHidden() && form.CancelButton->isEnabled() &&
           form.DialButton->isHidden() && !form.DialButton->isEnabled();
}

bool dialShown(MainForm &form)
{
    return form.CancelButton->isHidden() && !form.CancelButton->isEnabled() &&
           !form.DialButton->isHidden() && form.DialButton->isEnabled();
}

} // namespace

// The rule tests call isDialableNumber and ModemAnswer directly; the others run a whole dial on a
// TestRig. There DialButton->click() returns only when the attempt is over, so whatever has to
// happen during the dial is done by callbacks (onYield, onOutput, whileShowing) that must be set
// before the click.
class tst_ModemDialer : public TestSuite
{
    Q_OBJECT

private slots:
    void numberRule_data();
    void numberRule();
    void answerRule_data();
    void answerRule();
    void emptyNumberIsRefusedBeforeAnything();
    void refusedNumberSendsNothing_data();
    void refusedNumberSendsNothing();
    void streamingModemKeepsAnswerSmall();
    void timeCallStartsAfterDialCommand();
    void secondDialIsRefusedAsBusy();
    void cancelInTheAnsweringPassIsDropped_data();
    void cancelInTheAnsweringPassIsDropped();
    void programEndDuringDial_data();
    void programEndDuringDial();
};

void tst_ModemDialer::numberRule_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("dialable");
    QTest::newRow("digits") << "5551234" << true;
    QTest::newRow("parentheses, blank, hyphen") << "(555) 123-4567" << true;
    // The rule looks at which characters occur and does not ask for a digit, so blanks alone pass.
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("period") << "555.1234" << false;
    QTest::newRow("comma") << "555,1234" << false;
    QTest::newRow("plus") << "+15551234" << false;
    QTest::newRow("letter") << "555-CALL" << false;
    QTest::newRow("asterisk") << "*67 5551234" << false;
    QTest::newRow("number sign") << "5551234#" << false;
    QTest::newRow("tab") << "555\t1234" << false;
    // U+0661 is a digit to Unicode, and QChar::isDigit() would take it; only 0 to 9 count here.
    QTest::newRow("digit of another script") << QStringLiteral("555\u0661") << false;
    QTest::newRow("full-width digit") << QStringLiteral("555\uFF11") << false;
    // Forty digits pass: the rule sets no limit at this length.
    QTest::newRow("longer than a list field") << QString(40, u'9') << true;
    QTest::newRow("the phone list's placeholder") << "No Numbers" << false;
    QTest::newRow("what the box shows while dialing") << "Dialing555-1234" << false;
}

void tst_ModemDialer::numberRule()
{
    QFETCH(QString, number);
    QFETCH(bool, dialable);
    QCOMPARE(isDialableNumber(number), dialable);
}

void tst_ModemDialer::answerRule_data()
{
    // What is heard: "OK", the refusing final result, or nothing.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("heard");
    QTest::newRow("OK whole") << QByteArrayList{"\r\nOK\r\n"} << QByteArray("OK");
    QTest::newRow("O, then K") << QByteArrayList{"O", "K"} << QByteArray("OK");
    // An empty piece must not make the answer forget the O it has kept, and the x and y around the
    // word do no harm.
    QTest::newRow("split with empty pieces between")
        << QByteArrayList{"xO", "", "", "Ky"} << QByteArray("OK");
    QTest::newRow("after a long echo")
        << QByteArrayList{QByteArray(5000, 'A'), "OK"} << QByteArray("OK");
    QTest::newRow("lower case") << QByteArrayList{"o", "k"} << QByteArray();
    QTest::newRow("K before O") << QByteArrayList{"K", "O"} << QByteArray();
    // The two letters must be neighbours in the stream; a split between pieces is fine, a blank is
    // not.
    QTest::newRow("something between O and K") << QByteArrayList{"O", " ", "K"} << QByteArray();

    QTest::newRow("BUSY") << QByteArrayList{"\r\nBUSY\r\n"} << QByteArray("BUSY");
    QTest::newRow("NO DIALTONE a byte at a time")
        << QByteArrayList{"N", "O", " ", "D", "I", "A", "L", "T", "O", "N", "E"}
        << QByteArray("NO DIALTONE");
    // The first piece is far longer than what is kept, so its last bytes, "NO CA", must survive
    // the trimming for "RRIER" to complete the word.
    QTest::newRow("NO CARRIER after a long echo")
        << QByteArrayList{QByteArray(5000, 'A') + "NO CA", "RRIER"} << QByteArray("NO CARRIER");
    // The second piece completes ERROR and also holds a whole OK. The word that comes first in the
    // stream must win, so looking for OK in the new piece before the refusals would fail here.
    QTest::newRow("first word wins: ERROR, then OK")
        << QByteArrayList{"ERR", "OR\r\nOK"} << QByteArray("ERROR");
    QTest::newRow("first word wins: OK, then NO ANSWER")
        << QByteArrayList{"OK\r\nNO ANS", "WER"} << QByteArray("OK");
    QTest::newRow("nothing after the first word counts")
        << QByteArrayList{"BUSY", "OK"} << QByteArray("BUSY");
    QTest::newRow("lower case busy") << QByteArrayList{"busy"} << QByteArray();
    QTest::newRow("one letter short") << QByteArrayList{"NO CARRIE", "\r\n"} << QByteArray();
    QTest::newRow("a final result not on the list")
        << QByteArrayList{"\r\nCONNECT\r\n"} << QByteArray();
    QTest::newRow("numeric result of a terse modem") << QByteArrayList{"7\r"} << QByteArray();
}

void tst_ModemDialer::answerRule()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, heard);
    ModemAnswer answer;
    // One answer object takes the pieces in turn, as the words may only come together across
    // several calls of add().
    for (const QByteArray &piece : pieces)
        answer.add(piece);
    QByteArray result;
    // Puts the three outcomes into one value for the table: OK, the refusing word, or empty when
    // neither was heard.
    if (answer.heard() == ModemAnswer::Heard::Ok)
        result = "OK";
    else if (answer.heard() == ModemAnswer::Heard::Refusal)
        result = answer.refusal();
    QCOMPARE(result, heard);
    // The longest word in the table, NO DIALTONE, has 11 characters, so 10 kept bytes are enough
    // to finish it with the next piece. The rows with 5000 bytes of echo would break this limit if
    // the whole input were kept.
    QCOMPARE_LT(answer.kept().size(), 16);
}

void tst_ModemDialer::emptyNumberIsRefusedBeforeAnything()
{
    TestRig rig;
    rig.form().Text5->clear();
    bool buttonsUntouched = false;
    // Looks at the buttons while the message is open: an empty number is refused before they
    // change to Cancel.
    rig.dialogs.whileShowing = [&] { buttonsUntouched = dialShown(rig.form()); };
    rig.form().DialButton->click();
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{noNumberText});
    QCOMPARE(rig.dialogs.shown.first().style, 0);
    QCOMPARE(rig.dialogs.shown.first().title, QStringLiteral("ZANTORIN"));
    QVERIFY(buttonsUntouched);
    QCOMPARE(rig.serial.opens, 0);
}

void tst_ModemDialer::refusedNumberSendsNothing_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("period") << "555.1234";
    QTest::newRow("comma") << "555,1234";
    QTest::newRow("plus") << "+1 555 1234";
    QTest::newRow("letter") << "555-123A";
    QTest::newRow("asterisk") << "*555";
    QTest::newRow("number sign") << "555#";
}

void tst_ModemDialer::refusedNumberSendsNothing()
{
    QFETCH(QString, number);
    TestRig rig;
    rig.form().Text5->setText(number);
    bool switchedBackFirst = false;
    // Taken while the message is open, since a look after the click could not tell whether Dial
    // came back before the message or only after it.
    rig.dialogs.whileShowing = [&] { switchedBackFirst = dialShown(rig.form()); };
    rig.form().DialButton->click();

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{notValidText});
    QVERIFY(switchedBackFirst);
    QCOMPARE(rig.serial.opens, 0);
    QCOMPARE(rig.serial.outputs, QByteArrayList());
    // The field shows the number as it was typed, with no "Dialing" before it, so it can be
    // corrected in place. Number has taken the refused text all the same.
    QCOMPARE(rig.form().Text5->text(), number);
    QCOMPARE(rig.window->dialer().Number, number);
    QCOMPARE(rig.events.waits, 0);
}

// The modem streams without end before it answers. What ModemAnswer keeps is measured in every
// wait pass, so growth that is trimmed again later would show as well.
void tst_ModemDialer::streamingModemKeepsAnswerSmall()
{
    TestRig rig;
    qsizetype largestKept = 0;
    rig.events.onYield = [&] {
        // Filled in the first pass, when the dial command is already out, so the stream counts as
        // the answer to this dial.
        if (rig.events.waits == 1) {
            // Eight megabytes with no OK in them, then an OK split in two.
            for (int i = 0; i < 2048; ++i)
                rig.serial.pending.append(QByteArray(4096, 'x'));
            rig.serial.pending.append("O");
            rig.serial.pending.append("K");
        }
        largestKept = std::max(largestKept, rig.window->dialer().answer().kept().size());
        // A way out, as a missed OK would keep the click from ever returning. The stream is 2050
        // pieces, so 5000 passes leave room even at one piece a pass.
        if (rig.events.waits > 5000)
            rig.form().CancelButton->click(); // the OK was missed
    };
    rig.form().Text5->setText(QStringLiteral("555-1234"));
    rig.form().DialButton->click();

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
    QCOMPARE(rig.beeper.count, 1);
    // A few bytes, enough for a word split between pieces, however long the stream.
    QCOMPARE_LT(largestKept, 16);
    // ATH follows the dial command directly. A Cancel would have put plus signs between them, so
    // this also shows that the OK ended the wait.
    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\rATH\r"));
}

void tst_ModemDialer::timeCallStartsAfterDialCommand()
{
    TestRig rig;
    // Runs the stopwatch to 0:00:30 first, so that the old time and the reset one can be told
    // apart.
    rig.form().Command2->click();
    rig.tick(30);
    QString shownAtCommand;
    // Reads the label at the moment the dial command is written, which is the only point where the
    // order of sending and resetting can be seen.
    rig.serial.onOutput = [&](const QByteArray &bytes) {
        if (bytes.startsWith("ATDT"))
            shownAtCommand = rig.form().Label2->text();
    };
    QString shownWhileWaiting;
    QDateTime startWhileWaiting;
    rig.events.onYield = [&] {
        shownWhileWaiting = rig.form().Label2->text();
        startWhileWaiting = rig.window->stopwatch().Stopwtime;
        rig.form().CancelButton->click();
    };
    rig.form().Text5->setText(QStringLiteral("555-1234"));
    rig.form().DialButton->click();

    // The dial command was handed over while the stopwatch still showed its old time.
    QCOMPARE(shownAtCommand, QStringLiteral("0:00:30"));
    QCOMPARE(shownWhileWaiting, stopwatchResetText());
    // The rig's clock moves only with its ticks and none happen during the dial, so the new start
    // time equals the time now.
    QCOMPARE(startWhileWaiting, rig.clock.now());
    QCOMPARE(rig.events.waits, 1);
    // Cancel ends the attempt but leaves the stopwatch running.
    QCOMPARE(rig.window->stopwatch().runstop, 1);
}

void tst_ModemDialer::secondDialIsRefusedAsBusy()
{
    TestRig rig;
    QString textAfterRefusal;
    bool cancelKept = false;
    // The second DialB runs inside the first one's wait. It must put back the first dial's text
    // and leave its Cancel button and Number alone; the second pass then cancels the first dial to
    // let the click return.
    rig.events.onYield = [&] {
        if (rig.events.waits == 1) {
            // The phone list window's Dial: its number first, then DialB.
            rig.form().Text5->setText(QStringLiteral("555-9999"));
            rig.window->dialer().DialB();
            textAfterRefusal = rig.form().Text5->text();
            cancelKept = cancelShown(rig.form());
        } else {
            rig.form().CancelButton->click();
        }
    };
    rig.form().Text5->setText(QStringLiteral("555-1234"));
    rig.form().DialButton->click();

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{portText});
    QCOMPARE(textAfterRefusal, QStringLiteral("Dialing555-1234"));
    QVERIFY(cancelKept);
    QCOMPARE(rig.serial.opens, 1);
    // A Cancel that ends the wait leaves six plus signs before ATH; one overtaken by the answer
    // leaves three, as cancelInTheAnsweringPassIsDropped shows. Nothing of 555-9999 reaches the
    // modem.
    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\r++++++ATH\r"));
    QCOMPARE(rig.window->dialer().Number, QStringLiteral("555-1234"));
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    QVERIFY(dialShown(rig.form()));
}

void tst_ModemDialer::cancelInTheAnsweringPassIsDropped_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("firstMessage");
    QTest::newRow("OK") << QByteArray("OK") << pickUpText;
    QTest::newRow("BUSY") << QByteArray("BUSY") << QStringLiteral("The modem answered BUSY.");
}

// Cancel is pressed in the very pass in which the modem answers: the answer ends the attempt,
// and the next dial is not cancelled by the request left over.
void tst_ModemDialer::cancelInTheAnsweringPassIsDropped()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, firstMessage);
    TestRig rig;
    rig.events.onYield = [&] {
        // The passes are counted over both dials. The first dial ends in pass 1; the second finds
        // nothing in pass 2 and its OK in pass 3. A cancel request left over would end the second
        // dial in pass 2, before that OK.
        if (rig.events.waits == 1) {
            rig.form().CancelButton->click();
            rig.serial.pending.append(answer);
        } else if (rig.events.waits == 3) {
            rig.serial.pending.append("OK"); // the second dial's answer, one pass late
        } else if (rig.events.waits > 10) {
            rig.form().CancelButton->click();
        }
    };
    rig.form().Text5->setText(QStringLiteral("555-1234"));
    rig.form().DialButton->click();
    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\r+++ATH\r"));
    QCOMPARE(rig.window->dialer().CancelFlag, false);

    // Emptied so that the next comparison sees the second dial's bytes alone; its ATH must have no
    // plus signs before it.
    rig.serial.sent.clear();
    rig.form().DialButton->click();
    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), QStringList({firstMessage, pickUpText}));
    QVERIFY(dialShown(rig.form()));
}

void tst_ModemDialer::programEndDuringDial_data()
{
    QTest::addColumn<bool>("duringPickUpMessage");
    QTest::newRow("while waiting") << false;
    QTest::newRow("while the pick-up message is open") << true;
}

void tst_ModemDialer::programEndDuringDial()
{
    QFETCH(bool, duringPickUpMessage);
    TestRig rig;
    QString textAtEnd;
    // Runs while the dial's click is still on the stack, from a wait pass or from the open
    // message. The text is read right after endOfProgram(), which must have restored the number by
    // then and not left it to the returning dial.
    const auto endProgram = [&] {
        rig.window->dialer().endOfProgram();
        textAtEnd = rig.form().Text5->text();
        rig.events.endProgram();
        // A request that reaches the dialer after the end changes nothing.
        rig.serial.pending.append("OK");
    };
    // In the message row, pass 1 only delivers the OK; this opens the message, and the end comes
    // from there. Either way there is one pass.
    rig.events.onYield = [&] {
        if (!duringPickUpMessage)
            endProgram();
        else if (rig.events.waits == 1)
            rig.serial.pending.append("OK");
        else
            rig.form().CancelButton->click(); // the OK was missed
    };
    if (duringPickUpMessage)
        rig.dialogs.whileShowing = endProgram;
    rig.form().Text5->setText(QStringLiteral("555-1234"));
    rig.form().DialButton->click();

    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\rATH\r"));
    // The interrupted dial still has to return through its own code after the end. It must not
    // hang up or close the port a second time.
    QCOMPARE(rig.serial.closes, 1);
    QVERIFY(!rig.serial.isOpen());
    QCOMPARE(rig.events.waits, 1);
    // The OK queued after the end must not bring up the pick-up message: none in the waiting row,
    // and in the other row just the one already open.
    QCOMPARE(rig.dialogs.messageCount(), duringPickUpMessage ? 1 : 0);
    QCOMPARE(textAtEnd, QStringLiteral("555-1234"));
    QVERIFY(dialShown(rig.form()));
    QVERIFY(!rig.window->dialer().dialing());
}

QTEST_MAIN(tst_ModemDialer)
#include "tst_modemdialer.moc"
