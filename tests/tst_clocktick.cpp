/*
 * Steps the window through its clock ticks with a test rig and checks the labels, the title, the
 * beeper and the countdown fields after each one. The caption functions are first tested alone,
 * with plain strings and no window. In the window tests the rig's clock moves on one second per
 * tick. The caption is chosen before a tick and read after it, because the title is expected to
 * hold the values that tick has just worked out.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "timing/CaptionText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

class tst_ClockTick : public TestSuite
{
    Q_OBJECT

private slots:
    void captionForOption_data();
    void captionForOption();
    void countdownForms_data();
    void countdownForms();
    void labelsFollowTheClock();
    void captionShowsThisTicksValues();
    void clockChangeMovesCountdownAndStopwatchAlike();
    void alarmBeepsOncePerTickInItsMinute();
    void emptyCaptionEveryTick();
    void captionKeepsQtMarkers();
};

// Options 1 to 5 each pick a caption; any other number, negative ones included, gives an empty
// string and not an error.
void tst_ClockTick::captionForOption_data()
{
    QTest::addColumn<int>("opt");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0 is empty") << 0 << "";
    QTest::newRow("1 present time") << 1 << "Time : 07:05 PM";
    QTest::newRow("2 countdown") << 2 << "Timer : 5:30";
    QTest::newRow("3 stopwatch") << 3 << "Stop :   0:00:00";
    QTest::newRow("4 alarm") << 4 << "Alarm :    Alarm not set";
    QTest::newRow("5 title") << 5 << "StopWatch, Timer v1";
    QTest::newRow("6 is empty") << 6 << "";
    QTest::newRow("9 is empty") << 9 << "";
    QTest::newRow("negative is empty") << -1 << "";
}

void tst_ClockTick::captionForOption()
{
    QFETCH(int, opt);
    QFETCH(QString, caption);
    // The stopwatch and alarm texts carry leading spaces that the caption keeps: two here, plus
    // the one after the colon, make the three in "Stop :   0:00:00".
    const CaptionSources sources{"07:05 PM", "0", "0", "5", "30", "  0:00:00", "   Alarm not set"};
    QCOMPARE(captionText(opt, sources), caption);
}

// The fields are days, hours, minutes and seconds. Whether days and hours are zero is judged by
// number, so "00" and " 0" both drop out, but what is shown is inserted as typed: "07" and " 5"
// give "07: 5".
void tst_ClockTick::countdownForms_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("caption");
    QTest::newRow("minutes and seconds") << QStringList{"0", "0", "5", "30"} << "Timer : 5:30";
    QTest::newRow("with hours") << QStringList{"0", "1", "5", "30"} << "Timer : 1:5:30";
    QTest::newRow("with days") << QStringList{"2", "3", "4", "5"} << "Timer:2Days,3:4:5";
    QTest::newRow("zero written several ways")
        << QStringList{"00", " 0", "07", " 5"} << "Timer : 07: 5";
    // An empty field is not a zero, so the form with days is used and nothing stands before
    // "Days".
    QTest::newRow("days field no number") << QStringList{"", "0", "1", "2"} << "Timer:Days,0:1:2";
    QTest::newRow("hours field no number") << QStringList{"0", "x", "1", "2"} << "Timer : x:1:2";
    QTest::newRow("minutes field no number is inserted as it stands")
        << QStringList{"0", "0", "?", "2"} << "Timer : ?:2";
}

void tst_ClockTick::countdownForms()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, caption);
    QCOMPARE(countdownCaption(fields[0], fields[1], fields[2], fields[3]), caption);
}

void tst_ClockTick::labelsFollowTheClock()
{
    // Two seconds before midnight: the first tick reaches 23:59:59 and the second 00:00:00, where
    // time and date must change together.
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(23, 59, 58)));
    rig.tick();
    QCOMPARE(rig.form().Label3->text(), QStringLiteral("Time : 11:59 PM"));
    QCOMPARE(rig.form().Label4->text(), QStringLiteral("Date : 12/22/26"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Time : 11:59 PM"));
    rig.tick();
    QCOMPARE(rig.form().Label3->text(), QStringLiteral("Time : 12:00 AM"));
    QCOMPARE(rig.form().Label4->text(), QStringLiteral("Date : 12/23/26"));
}

void tst_ClockTick::captionShowsThisTicksValues()
{
    TestRig rig;
    rig.form().Command2->click();
    // One minute, so the countdown has 60 seconds to run.
    rig.form().Text3->setText(QStringLiteral("1"));
    rig.form().Command10->click();

    rig.window->form().Sw->trigger();
    rig.tick();
    // A title put together before the stopwatch moved on would still read 0:00:00 here.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Stop : 0:00:01"));
    rig.window->form().Tmer->trigger();
    rig.tick();
    // Two ticks have passed since the start, so 60 seconds have become 58, although the countdown
    // was not the caption during the first.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Timer : 0:58"));
}

void tst_ClockTick::clockChangeMovesCountdownAndStopwatchAlike()
{
    TestRig rig;
    rig.form().Command2->click();
    rig.form().Text2->setText(QStringLiteral("2"));
    rig.form().Command10->click();
    rig.tick();
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:00:01"));
    QCOMPARE(rig.form().Text3->text(), QStringLiteral("59"));

    // The jump counts as elapsed time: 1 second before it, 1500 in it and 1 for the next tick make
    // 1502, or 0:25:02. The countdown loses the same amount, 7200 - 1502 = 5698 seconds, or
    // 1:34:58.
    rig.clock.set(rig.clock.now().addSecs(25 * 60)); // the clock is set on
    rig.tick();
    QCOMPARE(rig.form().Label2->text(), QStringLiteral("0:25:02"));
    // The days field comes first and is left out of the comparison.
    QCOMPARE(rig.countdownFields().mid(1).join(':'), QStringLiteral("1:34:58"));
}

void tst_ClockTick::alarmBeepsOncePerTickInItsMinute()
{
    // Ticks 0 and 1 land on 06:59:58 and 06:59:59, ticks 2 to 61 fill the minute from 07:00:00 to
    // 07:00:59, and the last four fall in 07:01.
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(6, 59, 57)));
    // The alarm is set through the label's text alone, in the same form as the present time.
    rig.form().Label9->setText(QStringLiteral("07:00 AM"));
    rig.window->form().title->trigger(); // the alarm test runs whatever the caption shows
    QList<int> beepsPerTick;
    for (int i = 0; i < 66; ++i) {
        const int before = rig.beeper.count;
        rig.tick();
        beepsPerTick << rig.beeper.count - before;
    }
    QCOMPARE(beepsPerTick.mid(0, 2), QList<int>({0, 0}));
    QCOMPARE(beepsPerTick.mid(2, 60), QList<int>(60, 1));
    QCOMPARE(beepsPerTick.mid(62), QList<int>(4, 0));
}

void tst_ClockTick::emptyCaptionEveryTick()
{
    TestRig rig;
    rig.window->captionOptions().opt = 0;
    // A title planted here shows whether the tick really writes the empty caption or merely leaves
    // the title alone.
    rig.window->setWindowTitle(QStringLiteral("set elsewhere"));
    rig.tick();
    QCOMPARE(rig.window->windowTitle(), QString());
    // Everything else goes on.
    QCOMPARE(rig.form().Label3->text(), QStringLiteral("Time : 09:15 AM"));
}

void tst_ClockTick::captionKeepsQtMarkers()
{
    TestRig rig;
    // Qt reads "[*]" in a window title as the place for its modified mark and removes it from the
    // displayed title of an unmodified window, unless it is escaped by doubling. The test
    // therefore looks at the native window's title, not at windowTitle().
    rig.form().Label9->setText(QStringLiteral("[*] soon"));
    rig.window->form().AT->trigger();
    rig.window->winId(); // a native window, so that the title reaches the platform
    rig.tick();
    // The title bar shows the caption as written, placeholder characters included.
    QCOMPARE(rig.window->windowHandle()->title(), QStringLiteral("Alarm : [*] soon"));
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_ClockTick)
#include "tst_clocktick.moc"
