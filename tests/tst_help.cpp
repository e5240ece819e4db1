/*
 * The help messages shown from the menus, and F1 opening the help file from
 * every kind of window the program has.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "help/HelpMessages.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// Lets a test data column hold a function, which addColumn and QFETCH can do only with types known
// to the meta-type system.
Q_DECLARE_METATYPE(std::function<void(TestRig &)>)

class tst_Help : public TestSuite
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void phoneListHelpLeavesEverythingAlone();

    void f1OpensHelpFile_data();
    void f1OpensHelpFile();
    void f1InModalDialog();
    void otherKeysOpenNothing();
};

void tst_Help::messages_data()
{
    using Open = std::function<void(TestRig &)>;
    // The step that brings up the message. It takes the rig as an argument because the rows are
    // built before any rig exists; messages() makes a fresh one for each row.
    QTest::addColumn<Open>("open");
    // The pieces are joined with nothing between them, so spaces at their ends count, and
    // paragraph breaks are pieces of their own.
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("title");

    const QString paragraph = QStringLiteral("\r\n\r\n");

    QTest::newRow("About") << Open([](TestRig &rig) { rig.form().abouth->trigger(); })
                           << QStringList{
                                  "This program is an easy to use stop-watch and timer, as well "
                                  "as a ",
                                  "utility to set the time and date of the computer's internal "
                                  "clock.",
                              }
                           << "About the Zantorin Program";

    QTest::newRow("general help")
        << Open([](TestRig &rig) { rig.form().BHelp->trigger(); })
        << QStringList{
               "Everything here works like traditional timers, stopwatches, and alarms.",
               paragraph,
               "Dialer: Enter the number, check 'Time Call' to start StopWatch, push dial, pick "
               "up phone.",
               paragraph,
               "Timer: To set the time click on the appropriate text box in ",
               "the 'Timer' area and insert the correct number. ",
               "Push 'Start' to begin the countdown, 'Pause' to pause the countdown, ",
               "'Reset' to stop and reset the timer to the original value and 'Stop' to return ",
               "all numbers to 0 and/or stop the beeping.",
               paragraph,
               "Stopwatch: Push 'Start Stop Watch' to begin, ",
               "'Lap/Reset' to display an intermediate time while continuing the stop-watch, ",
               "'Pause' to pause the count, 'Stop' to ",
               "stop while still displaying the time and 'Reset' to reset the clock to 0.",
               paragraph,
               "Alarm: Push 'Set' to enter the alarm time, 'Stop' to stop the beeping, and ",
               "Snooze to add 5 minutes to the alarm time.",
               paragraph,
               "Change system time, date ",
               "and title display in 'Change Settings' menu.",
           }
        << "Basic Help for Zantorin v1.2";

    // Calls the handler directly, while the two rows above go through the actions of the main
    // form.
    QTest::newRow("phone list help")
        << Open([](TestRig &rig) { rig.window->helpMessages().helpmnu_Click(); })
        << QStringList{
               "The big box here lists all stored names and phone numbers.  ",
               "To add a name, push the 'Add' button and follow the directions.  To delete ",
               "a name and number, select it from the box and push the 'Delete' button.  To "
               "change ",
               "a name and/or number, select it from the list and then push 'Change' and ",
               "follow the directions.  ",
               "To Dial a number, select it from the list and then push 'Dial'.  ",
               "This works exactly like 'Dial' on the main form, except that it uses the number ",
               "selected.  To move a number to the main form, but not dial it, select it from "
               "the ",
               "list and then push 'OK'.  To exit, doing nothing, push 'Cancel'.",
               paragraph,
               "Additional information can be found in the main help for this program,  push F1 "
               "and then Contents.",
           }
        << "Basic Help for Zantorin v1.2 Phone Number List";
}

// Runs one row: opens the message in a fresh rig whose dialogs are fakes, then compares the text,
// style and title that the fake recorded. Nothing waits for a user.
void tst_Help::messages()
{
    QFETCH(std::function<void(TestRig &)>, open);
    QFETCH(QStringList, pieces);
    QFETCH(QString, title);

    TestRig rig;
    rig.dialogs.messageAnswers = {IdCancel}; // the answer is not looked at
    open(rig);

    // Must come before constFirst(), which needs a list that is not empty. It also catches a
    // message shown twice.
    QCOMPARE(rig.dialogs.messageCount(), 1);
    const FakeDialogs::Shown &shown = rig.dialogs.shown.constFirst();
    QCOMPARE(shown.text, pieces.join(QString()));
    QCOMPARE(shown.style, int(MbOk | MbIconInformation));
    QCOMPARE(shown.title, title);
    // Trailing line breaks would be drawn as empty lines under the text.
    QVERIFY(!shown.text.endsWith(u'\n'));
    // Every line break is CR LF; no lone CR or LF.
    QCOMPARE(shown.text.count(u'\r'), shown.text.count(QStringLiteral("\r\n")));
    QCOMPARE(shown.text.count(u'\n'), shown.text.count(QStringLiteral("\r\n")));
    // Showing help must not close the program, whatever button was answered.
    QVERIFY(!rig.window->ended());
}

void tst_Help::phoneListHelpLeavesEverythingAlone()
{
    TestRig rig;
    rig.form().Text5->setText("555-1234");
    rig.window->helpMessages().helpmnu_Click();
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    // Splitting at the blank line gives two parts, so the text has exactly one paragraph break.
    QCOMPARE(rig.dialogs.messageTexts().constFirst().split("\r\n\r\n").size(), 2);
    // The text mentions F1, but showing it must not open the help file.
    QVERIFY(rig.help.shown.isEmpty());
}

// Where the key press goes: to the main window or to an unrelated top-level one, each with and
// without the focus set in a text field. A field might otherwise keep the key for itself.
enum class Target { MainWindow, NumberBox, SecondWindow, SecondWindowField };
Q_DECLARE_METATYPE(Target)

void tst_Help::f1OpensHelpFile_data()
{
    QTest::addColumn<Target>("target");
    QTest::newRow("main window") << Target::MainWindow;
    QTest::newRow("main window, focus in the number box") << Target::NumberBox;
    QTest::newRow("second top-level window") << Target::SecondWindow;
    QTest::newRow("second top-level window, focus in a field") << Target::SecondWindowField;
}

void tst_Help::f1OpensHelpFile()
{
    QFETCH(Target, target);

    TestRig rig;
    rig.window->show();
    // Focus and key presses reach only an active window, so the test waits for it before going on.
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    // A window the main window knows nothing about, as the phone list window is.
    QWidget second;
    // Owned by the second window. It exists in every row, but is on screen only in those that show
    // that window.
    auto *field = new QLineEdit(&second);

    QWidget *window = rig.window.get();
    if (target == Target::NumberBox)
        rig.form().Text5->setFocus();
    if (target == Target::SecondWindow || target == Target::SecondWindowField) {
        window = &second;
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        if (target == Target::SecondWindowField)
            field->setFocus();
    }

    // Through the window system, as a real key press comes.
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    // Comparing the whole list also proves that the viewer was asked just once for one key press.
    QCOMPARE(rig.help.shown, QStringList{"Zantorin.hlp"});
    QCOMPARE(field->text(), QString());
}

// exec() blocks until the dialog is closed, so the key press has to come from inside its event
// loop.
void tst_Help::f1InModalDialog()
{
    TestRig rig;
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));

    QDialog dialog(rig.window.get());
    auto *edit = new QLineEdit(&dialog);
    edit->setFocus();
    bool dialogWasActive = false;
    // Queued before exec() and run as soon as the dialog's loop turns. The captured locals are
    // still alive then, since exec() has not returned.
    QTimer::singleShot(0, &dialog, [&] {
        // The result is kept for later instead of being verified here. A failing QVERIFY would
        // leave only the lambda, accept() would be skipped and exec() would never return.
        dialogWasActive = QTest::qWaitForWindowActive(&dialog);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
        dialog.accept();
    });
    dialog.exec();

    QVERIFY(dialogWasActive);
    QCOMPARE(rig.help.shown, QStringList{"Zantorin.hlp"});
}

void tst_Help::otherKeysOpenNothing()
{
    TestRig rig;
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    // The same key with a modifier must not count as F1.
    QTest::keyClick(rig.window->windowHandle(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(rig.window->windowHandle(), Qt::Key_F2);
    QVERIFY(rig.help.shown.isEmpty());

    // Held down, F1 opens the viewer once: the repeats open nothing more.
    QTest::keyPress(rig.window->windowHandle(), Qt::Key_F1);
    // The last argument marks the event as an auto-repeat, which is what a held key produces.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    // Delivered straight to the window, because the QTest key functions make no auto-repeats.
    QApplication::sendEvent(rig.window.get(), &repeat);
    // Accepted though it opens nothing, so the repeat counts as handled and is not passed on.
    QVERIFY(repeat.isAccepted());
    QCOMPARE(rig.help.shown.size(), 1);
}

// Windows, dialogs and focus need a full QApplication, unlike a test of plain logic.
QTEST_MAIN(tst_Help)
#include "tst_help.moc"
