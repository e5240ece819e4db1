/*
 * Works the stopwatch through the form's buttons on the rig's clock and compares the labels with
 * the expected texts. Command2 starts, Command3 copies the display in Label2 to the lap label
 * Label10, Command4 stops, Command5 resets, and Command7 pauses and resumes. A running watch shows
 * its new time at a tick, so the tests click, move the clock and only then compare. Every test
 * that needs a window builds its own rig, so no state passes between them.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "timing/StopwatchText.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_Stopwatch : public TestSuite
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void runsFromStart_data();
    void runsFromStart();
    void lapCopiesDisplayAndKeepsIt();
    void lapWhenResetCopiesResetText();
    void pauseThenResumeSkipsPausedTime();
    void stopThenPauseThenResumeContinues();
    void pauseAfterResetDoesNothing();
    void resetKeepsLapAndStartRestarts();
    void clockChangeMovesDisplay();
};

void tst_Stopwatch::displayText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00:00";
    QTest::newRow("seconds get two digits") << qint64(7) << "0:00:07";
    QTest::newRow("minutes get two digits") << qint64(307) << "0:05:07";
    // 3725 is 3600 + 2 * 60 + 5, so hours, minutes and seconds all differ and a swapped pair would
    // show.
    QTest::newRow("hours have no leading zero") << qint64(3725) << "1:02:05";
    QTest::newRow("hours pass a day") << qint64(90000) << "25:00:00";
    // 360000 seconds are 100 hours and the rest is 3599, the last second before the hour turns to
    // 101.
    QTest::newRow("hundreds of hours") << qint64(360000 + 59 * 60 + 59) << "100:59:59";
}

void tst_Stopwatch::displayText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(stopwatchText(seconds), text);
}

void tst_Stopwatch::runsFromStart_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("65 seconds") << 65 << "0:01:05";
    QTest::newRow("an hour, two minutes, five seconds") << 3725 << "1:02:05";
    QTest::newRow("25 hours") << 90000 << "25:00:00";
}

void tst_Stopwatch::runsFromStart()
{
    QFETCH(int, elapsed);
    QFETCH(QString, shown);
    TestRig rig;
    QCOMPARE(rig.form().Label2->text(), stopwatchResetText());
    rig.form().Command2->click();
    QCOMPARE(rig.window->stopwatch().runstop, 1);
    // A late tick delays the display, not the measurement.
    rig.tick(elapsed - 1);
    // For 65 seconds the clock has jumped 64 at once and now moves one more. Two ticks must still
    // show 0:01:05, so the time has to come from the clock and not from counting ticks.
    rig.tick(1);
    QCOMPARE(rig.form().Label2->text(), shown);
}

void tst_Stopwatch::lapCopiesDisplayAndKeepsIt()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(12);
    rig.form().Command3->click();
    QCOMPARE(rig.form().Label10->text(), QStringLiteral("0:00:12"));
    rig.ticks(5);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:17"));
    QCOMPARE(rig.form().Label10->text(), QStringLiteral("0:00:12"));
    QCOMPARE(rig.window->stopwatch().runstop, 1);
}

void tst_Stopwatch::lapWhenResetCopiesResetText()
{
    TestRig rig;
    QCOMPARE(rig.form().Label10->text(), QStringLiteral(" 0:00:00"));
    rig.form().Command3->click();
    QCOMPARE(rig.form().Label10->text(), stopwatchResetText());
}

void tst_Stopwatch::pauseThenResumeSkipsPausedTime()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(20);
    rig.form().Command7->click();
    QCOMPARE(rig.form().Command7->text(), QStringLiteral("Res&ume"));
    QCOMPARE(rig.window->stopwatch().runstop, 0);
    rig.ticks(30);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:20"));
    rig.form().Command7->click();
    QCOMPARE(rig.form().Command7->text(), QStringLiteral("Pa&use"));
    // Thirty seconds went by during the pause. The display must go from 20 to 21, not to 51.
    rig.tick();
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:21"));
}

void tst_Stopwatch::stopThenPauseThenResumeContinues()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(40);
    rig.form().Command4->click();
    QCOMPARE(rig.window->stopwatch().runstop, 0);
    QCOMPARE(rig.form().Command7->text(), QStringLiteral("Pa&use"));
    rig.ticks(10);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:40"));

    rig.form().Command7->click(); // from stopped to paused
    QCOMPARE(rig.form().Command7->text(), QStringLiteral("Res&ume"));
    rig.form().Command7->click(); // resume the stopped time
    // 40 seconds before the stop and 2 after the resume make 42; the 10 seconds spent stopped are
    // left out, just as in a pause.
    rig.ticks(2);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:42"));
}

void tst_Stopwatch::pauseAfterResetDoesNothing()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(3);
    rig.form().Command7->click();
    rig.form().Command5->click();
    QCOMPARE(rig.form().Label2->text(), stopwatchResetText());
    // Two clicks that did toggle would also leave the caption at "Pa&use", so the caption alone
    // proves little. The checks of runstop and of the display after three more ticks show that the
    // watch was not started.
    rig.form().Command7->click();
    rig.form().Command7->click();
    QCOMPARE(rig.form().Command7->text(), QStringLiteral("Pa&use"));
    QCOMPARE(rig.window->stopwatch().runstop, 0);
    rig.ticks(3);
    QCOMPARE(rig.form().Label2->text(), stopwatchResetText());
}

void tst_Stopwatch::resetKeepsLapAndStartRestarts()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(9);
    rig.form().Command3->click();
    rig.form().Command5->click();
    QCOMPARE(rig.form().Label10->text(), QStringLiteral("0:00:09"));

    rig.form().Command2->click();
    QCOMPARE(rig.form().Label2->text(), stopwatchResetText()); // until the next tick
    rig.ticks(4);
    rig.form().Command2->click(); // while running: from zero again
    rig.tick();
    // The second start came at 4 seconds; had it been ignored, this would read 0:00:05.
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:01"));
    QCOMPARE(rig.form().Label10->text(), QStringLiteral("0:00:09"));
}

void tst_Stopwatch::clockChangeMovesDisplay()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.ticks(10);
    rig.tick(3600);
    // 10 + 3600 seconds make 1:00:10, and taking 3000 off leaves 610, which is 0:10:10.
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("1:00:10"));
    rig.tick(-3000);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:10:10"));
    // Set back before the start: the watch holds at zero and runs on from there.
    rig.tick(-3600);
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:00"));
    // The clock now stands 2990 seconds before the start. The pause has to keep zero and not that
    // negative time, or the tick after the resume would still show 0:00:00.
    rig.form().Command7->click();
    rig.form().Command7->click();
    rig.tick();
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:01"));
}

QTEST_MAIN(tst_Stopwatch)
#include "tst_stopwatch.moc"
