/*
 * Exercises the countdown through the main form: settings are typed into the fields, buttons are
 * clicked, and the rig's ticks move the clock. Command10 starts, Command6 pauses or resumes,
 * Command9 resets and Command11 stops. Each test builds its own TestRig, then reads the effects
 * back from the four fields (days, hours, minutes, seconds), from runtimer and ttimer, and from
 * the recorded beeps and messages. Order matters: a start takes its setting from the fields, and
 * later ticks of a running countdown write the remaining time over them.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "timing/CountdownTimer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Compared in full with the recorded message texts, so a change of wording or punctuation in the
// program must be repeated here.
const QString invalid =
    QStringLiteral("Invalid timer setting, check all time settings and then try again!");

} // namespace

class tst_Countdown : public TestSuite
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void runsDownThenBeepsUntilSilenced_data();
    void runsDownThenBeepsUntilSilenced();
    void zeroSettingBeepsOnFirstTick();
    void startAcceptsAndNormalizes_data();
    void startAcceptsAndNormalizes();
    void startRejects_data();
    void startRejects();
    void pauseTenSecondsThenResume();
    void firstPressOfPauseButtonPauses();
    void pauseBeforeFirstTickResumesFromNewSetting();
    void lateTickPastZeroStillRings();
    void emptiedFieldStopsWithOneMessage();
    void resetWhilePausedKeepsResume();
    void stopThenResetBringsSettingBack();
    void clockChangeMovesRemainingTime();
};

// The buttons are given by object name because the test looks them up that way. All three must end
// the beeping.
void tst_Countdown::runsDownThenBeepsUntilSilenced_data()
{
    QTest::addColumn<QString>("silencer");
    QTest::newRow("Stop") << "Command11";
    QTest::newRow("Reset") << "Command9";
    QTest::newRow("Pause button") << "Command6";
}

// One minute takes 60 ticks: the first shows 59, the next 59 reach zero. Reaching zero is silent;
// each tick after it beeps once, so three more ticks give three beeps.
void tst_Countdown::runsDownThenBeepsUntilSilenced()
{
    QFETCH(QString, silencer);
    TestRig rig;
    rig.setCountdownFields({"0", "0", "1", "0"});
    rig.form().Command10->click();
    QCOMPARE(rig.window->countdown().ttimer, 60);

    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "59"}));
    rig.ticks(59);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "0"}));
    QCOMPARE(rig.beeper.count, 0);

    rig.ticks(3);
    QCOMPARE(rig.beeper.count, 3);

    // findChild returns null if no push button has this object name, so the names in the data rows
    // must match the form.
    rig.window->findChild<QPushButton *>(silencer)->click();
    // The click itself clears runtimer, without waiting for a tick. The three ticks that follow
    // show that the beep count then stays at 3.
    QCOMPARE(rig.window->countdown().runtimer, 0);
    rig.ticks(3);
    QCOMPARE(rig.beeper.count, 3);
    // Only the pause button, pressed on a run-out countdown, changes its caption.
    QCOMPARE(rig.form().Command6->text(),
             silencer == "Command6" ? QStringLiteral("Pa&use") : QStringLiteral("&Pause"));
    QCOMPARE(rig.dialogs.messageCount(), 0);
}

// An all-zero setting is accepted, not refused. Nothing is left to count, so the first tick
// already beeps, where a longer setting first spends a tick on reaching zero.
void tst_Countdown::zeroSettingBeepsOnFirstTick()
{
    TestRig rig;
    rig.form().Command10->click();
    QCOMPARE(rig.window->countdown().runtimer, 1);
    rig.tick();
    QCOMPARE(rig.beeper.count, 1);
    rig.tick();
    QCOMPARE(rig.beeper.count, 2);
}

// A start rewrites the fields as whole numbers but leaves them in the units typed; only the first
// tick spreads the remaining time over days, hours, minutes and seconds.
void tst_Countdown::startAcceptsAndNormalizes_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shownAtStart");
    QTest::addColumn<int>("ttimer");
    QTest::addColumn<QStringList>("afterOneSecond");

    QTest::newRow("one minute") << QStringList{"0", "0", "1", "0"}
                                << QStringList{"0", "0", "1", "0"} << 60
                                << QStringList{"0", "0", "0", "59"};
    // 1 day, 2 hours, 3 minutes and 4 seconds are 86400 + 7200 + 180 + 4 = 93784 seconds.
    QTest::newRow("all four units")
        << QStringList{"1", "2", "3", "4"} << QStringList{"1", "2", "3", "4"} << 93784
        << QStringList{"1", "2", "3", "3"};
    // 30 hours are 108000 seconds. One second later 107999 remain, which is 86400 for the day plus
    // 21599, or 5:59:59.
    QTest::newRow("hours above 23 without days split into days")
        << QStringList{"0", "30", "0", "0"} << QStringList{"0", "30", "0", "0"} << 108000
        << QStringList{"1", "5", "59", "59"};
    // 500 seconds pass because the larger units are zero. After one tick 499 remain: 8 * 60 + 19.
    QTest::newRow("500 seconds alone")
        << QStringList{"0", "0", "0", "500"} << QStringList{"0", "0", "0", "500"} << 500
        << QStringList{"0", "0", "8", "19"};
    // 2.5 becomes 2, while 3.5 in the next row becomes 4. Rounding halves up would give 3 minutes
    // and 180 seconds here.
    QTest::newRow("half rounds to even")
        << QStringList{"0", "0", "2.5", "0"} << QStringList{"0", "0", "2", "0"} << 120
        << QStringList{"0", "0", "1", "59"};
    QTest::newRow("leading zeros and blanks dropped")
        << QStringList{" 0", "00", "007", "3.5 "} << QStringList{"0", "0", "7", "4"} << 424
        << QStringList{"0", "0", "7", "3"};
    // 24855 days are 2147472000 seconds; 3:14:07 adds 11647 and gives 2147483647, the largest
    // signed 32-bit value.
    QTest::newRow("largest total")
        << QStringList{"24855", "3", "14", "7"} << QStringList{"24855", "3", "14", "7"}
        << 2147483647 << QStringList{"24855", "3", "14", "6"};
}

void tst_Countdown::startAcceptsAndNormalizes()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shownAtStart);
    QFETCH(int, ttimer);
    QFETCH(QStringList, afterOneSecond);

    TestRig rig;
    rig.setCountdownFields(typed);
    rig.form().Command10->click();
    QCOMPARE(rig.dialogs.messageCount(), 0);
    QCOMPARE(rig.countdownFields(), shownAtStart);
    QCOMPARE(rig.window->countdown().ttimer, ttimer);
    QCOMPARE(rig.window->countdown().runtimer, 1);
    rig.tick();
    QCOMPARE(rig.countdownFields(), afterOneSecond);
}

// A unit may exceed its usual range only when no larger unit is set, so 60 seconds are refused
// beside a minute although 500 alone are accepted.
void tst_Countdown::startRejects_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<QStringList>("shownAfterMessage");
    QTest::addColumn<bool>("fieldsAreNumbers");

    struct Row
    {
        const char *name;
        QStringList typed;
        bool numbers;
    };
    const QList<Row> rows{
        {"24 hours beside a day", {"1", "24", "0", "0"}, true},
        {"60 minutes beside an hour", {"0", "1", "60", "0"}, true},
        {"60 seconds beside a minute", {"0", "0", "1", "60"}, true},
        {"negative field", {"0", "0", "-1", "0"}, true},
        {"beyond 16 bits", {"0", "0", "0", "40000"}, true},
        {"field that is not a number", {"0", "0", "abc", "0"}, false},
        {"empty field", {"0", "", "1", "0"}, false},
    };
    // Every row is used twice, once on an idle countdown and once on a running one, because a
    // refused start must not disturb the count in progress.
    for (const Row &row : rows) {
        QTest::newRow(row.name) << row.typed << false << row.typed << row.numbers;
        QTest::newRow(qPrintable(QString::fromLatin1(row.name) + " while running"))
            << row.typed << true << row.typed << row.numbers;
    }
    // The fields are rewritten before the total is found too large.
    QTest::newRow("total beyond 32 bits") << QStringList{"24856", "0", "0", "0.4"} << false
                                          << QStringList{"24856", "0", "0", "0"} << true;
}

// A refused start shows exactly one message and leaves runtimer as it was: 0 when idle, 1 when a
// countdown was already running.
void tst_Countdown::startRejects()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, whileRunning);
    QFETCH(QStringList, shownAfterMessage);
    QFETCH(bool, fieldsAreNumbers);

    TestRig rig;
    if (whileRunning) {
        // Five minutes less three ticks leaves 4:57, so the tick after the refused start must show
        // 4:56.
        rig.setCountdownFields({"0", "0", "5", "0"});
        rig.form().Command10->click();
        rig.ticks(3);
    }
    rig.setCountdownFields(typed);
    rig.form().Command10->click();

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{invalid});
    QCOMPARE(rig.dialogs.shown.first().style, int(MbOk));
    QCOMPARE(rig.dialogs.shown.first().title, QStringLiteral("ZANTORIN"));
    QCOMPARE(rig.countdownFields(), shownAfterMessage);
    QCOMPARE(rig.window->countdown().runtimer, whileRunning ? 1 : 0);
    if (whileRunning) {
        // Forgets the message from the refused start, so that one found after the tick can only
        // come from that tick.
        rig.dialogs.shown.clear();
        rig.tick();
        if (fieldsAreNumbers) {
            // The previous countdown goes on and takes its fields back.
            QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "4", "56"}));
            QCOMPARE(rig.window->countdown().runtimer, 1);
        } else {
            // A field that is no number stops the step that reads it.
            QCOMPARE(rig.dialogs.messageTexts(), QStringList{invalid});
            QCOMPARE(rig.window->countdown().runtimer, 0);
        }
    }
}

// Ten ticks while paused must cost nothing: the count stands at 55 and goes on to 54 with the
// first tick after resuming.
void tst_Countdown::pauseTenSecondsThenResume()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "1", "0"});
    rig.form().Command10->click();
    rig.ticks(5);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "55"}));

    rig.form().Command6->click();
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("Res&ume"));
    QCOMPARE(rig.window->countdown().runtimer, 0);
    rig.ticks(10);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "55"}));

    rig.form().Command6->click();
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("Pa&use"));
    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "54"}));
}

// The caption starts as "&Pause" but reads "Pa&use" after a resume. The button must pause on the
// first press too, whichever of the two it shows.
void tst_Countdown::firstPressOfPauseButtonPauses()
{
    TestRig rig;
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("&Pause"));
    rig.setCountdownFields({"0", "0", "1", "0"});
    rig.form().Command10->click();
    rig.tick();
    rig.form().Command6->click();
    QCOMPARE(rig.window->countdown().runtimer, 0);
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("Res&ume"));
}

// Resuming must use the 10 minutes just started, not the 3:20 left from the earlier run, even
// though no tick has yet counted the new setting down.
void tst_Countdown::pauseBeforeFirstTickResumesFromNewSetting()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "5", "0"});
    rig.form().Command10->click();
    rig.ticks(100); // a first run reaches 0:03:20

    rig.setCountdownFields({"0", "0", "10", "0"});
    rig.form().Command10->click();
    rig.form().Command6->click(); // pause before any step of the new run
    rig.ticks(4);
    rig.form().Command6->click();
    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "9", "59"}));
}

// Steps follow the clock, not the number of ticks: 5 less 3 leaves 2, and 4 more would give -2.
// The display stops at zero, and ringing still begins with the next tick.
void tst_Countdown::lateTickPastZeroStillRings()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "0", "5"});
    rig.form().Command10->click();
    rig.tick(3);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "2"}));
    rig.tick(4); // this tick should have come two seconds earlier
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "0"}));
    QCOMPARE(rig.beeper.count, 0);
    rig.tick();
    QCOMPARE(rig.beeper.count, 1);
    QCOMPARE(rig.window->countdown().runtimer, 1);
}

// The message box is opened from inside a tick, and more ticks arrive before it closes. The
// countdown must already count as stopped by then, or each of them would open another box.
void tst_Countdown::emptiedFieldStopsWithOneMessage()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "5", "0"});
    rig.form().Command10->click();
    rig.tick();
    rig.form().Text3->setText(QString());

    // Ticks go on while the message is up: the clock labels follow, the
    // countdown does not ask again.
    QStringList labelsWhileShowing;
    // Runs while the box is up. 61 one-second ticks cross a minute boundary from any starting
    // second, so the clock label has to change.
    rig.dialogs.whileShowing = [&] {
        for (int i = 0; i < 61; ++i)
            rig.tick();
        labelsWhileShowing << rig.form().Label3->text();
    };
    rig.tick();
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{invalid});
    // A single entry also shows that the callback ran once, for one box.
    QCOMPARE(labelsWhileShowing, QStringList{"Time : 09:16 AM"});
    // The tick that showed the box goes on afterwards: it must not step the time back to the
    // minute it read before the box opened.
    QCOMPARE(rig.form().Label3->text(), QStringLiteral("Time : 09:16 AM"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Time : 09:16 AM"));
    QCOMPARE(rig.window->countdown().runtimer, 0);
    // The failed step writes nothing back: the seconds keep the 59 from the first tick and the
    // emptied field stays empty.
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "", "59"}));

    rig.dialogs.whileShowing = nullptr;
    rig.ticks(3);
    QCOMPARE(rig.dialogs.messageCount(), 1);
}

// Reset puts the setting back into the fields but leaves the paused count alone. 30 ticks leave
// 1:30 of 2:00, so after resuming the next tick shows 1:29, not 1:59.
void tst_Countdown::resetWhilePausedKeepsResume()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "2", "0"});
    rig.form().Command10->click();
    rig.ticks(30);
    rig.form().Command6->click();
    rig.form().Command9->click();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "2", "0"}));
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("Res&ume"));

    rig.ticks(5);
    rig.form().Command6->click(); // continues the paused count
    QCOMPARE(rig.window->countdown().runtimer, 1);
    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "1", "29"}));
}

// Stop zeroes the fields but keeps the setting, which Reset then restores without starting the
// countdown; the two ticks at the end prove that it stands still.
void tst_Countdown::stopThenResetBringsSettingBack()
{
    TestRig rig;
    rig.setCountdownFields({"0", "1", "2", "3"});
    rig.form().Command10->click();
    rig.ticks(4);
    rig.form().Command11->click();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "0", "0"}));

    // With every field at zero the button only offers pause again.
    rig.form().Command6->click();
    QCOMPARE(rig.form().Command6->text(), QStringLiteral("Pa&use"));
    QCOMPARE(rig.window->countdown().runtimer, 0);

    rig.form().Command9->click();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "1", "2", "3"}));
    rig.ticks(2);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "1", "2", "3"}));
    QCOMPARE(rig.beeper.count, 0);
}

// A clock set forward by 120 seconds turns 9:59 into 7:59. Set back by 300 it gives 12:59, so the
// remaining time may exceed the 10 minutes first set.
void tst_Countdown::clockChangeMovesRemainingTime()
{
    TestRig rig;
    rig.setCountdownFields({"0", "0", "10", "0"});
    rig.form().Command10->click();
    rig.tick();
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "9", "59"}));
    rig.tick(120);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "7", "59"}));
    rig.tick(-300);
    QCOMPARE(rig.countdownFields(), QStringList({"0", "0", "12", "59"}));
}

// The tests build widgets, so they need the application object with GUI support that this macro
// creates.
QTEST_MAIN(tst_Countdown)
#include "tst_countdown.moc"
