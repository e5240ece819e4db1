/*
 * Tests how an alarm is entered, snoozed, rung and silenced through the main form. The text of
 * Label9 is the alarm: tests write it to set the starting state and read it back as the result.
 * FakeDialogs supplies scripted answers and records each box shown, ticks move the rig's clock,
 * and the beeper counts its rings, so a whole day passes without waiting.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "timing/AlarmClock.h"

#include <QPushButton>
#include <QtTest>

namespace {

// The three leading blanks are part of the text; it is compared exactly, so they must stay.
const QString notSet = QStringLiteral("   Alarm not set");
const QString invalidTime = QStringLiteral("Invalid time setting, try again!");

} // namespace

class tst_Alarm : public TestSuite
{
    Q_OBJECT

private slots:
    void setTakesEntry_data();
    void setTakesEntry();
    void setAsksWithCurrentAlarm();
    void labelClickOpensSameBox();
    void snooze_data();
    void snooze();
    void ringsForTheWholeMinute();
    void silencedFromNextTick_data();
    void silencedFromNextTick();
    void notSetTextNeverRings();
};

void tst_Alarm::setTakesEntry_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");

    QTest::newRow("12-hour entry") << notSet << "7:30 pm"
                                   << "07:30 PM"
                                   << "";
    QTest::newRow("24-hour entry") << notSet << "19:30"
                                   << "07:30 PM"
                                   << "";
    // Seconds are cut, not rounded: 7:30:59 gives 07:30 and not 07:31. Without am or pm the hour
    // is read on the 24-hour clock, hence AM.
    QTest::newRow("seconds are dropped") << notSet << "7:30:59"
                                         << "07:30 AM"
                                         << "";
    QTest::newRow("a new time replaces the old") << "07:30 PM"
                                                 << "6:05 am"
                                                 << "06:05 AM"
                                                 << "";
    QTest::newRow("text that is no time") << "07:30 PM"
                                          << "abc"
                                          << "07:30 PM" << invalidTime;
    QTest::newRow("unchanged not-set text") << notSet << notSet << notSet << invalidTime;
    // Blanks and an empty entry are told apart: blanks are refused with a message and leave the
    // alarm as it was, while an empty entry clears it silently.
    QTest::newRow("blanks only") << notSet << "   " << notSet << invalidTime;
    QTest::newRow("emptied field clears") << "07:30 PM"
                                          << "" << notSet << "";
}

void tst_Alarm::setTakesEntry()
{
    QFETCH(QString, before);
    QFETCH(QString, entry);
    QFETCH(QString, after);
    QFETCH(QString, message);

    TestRig rig;
    rig.form().Label9->setText(before);
    rig.dialogs.inputAnswers = {entry};
    rig.form().Command14->click();
    QCOMPARE(rig.form().Label9->text(), after);
    // An empty message column means that no message box may appear at all.
    QCOMPARE(rig.dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(rig.dialogs.shown.last().style, int(MbOk));
        QCOMPARE(rig.dialogs.shown.last().title, QStringLiteral("ZANTORIN"));
    }
    // One question only: a refused entry is not asked for again.
    QCOMPARE(rig.dialogs.shown.size() - rig.dialogs.messageCount(), 1);
}

void tst_Alarm::setAsksWithCurrentAlarm()
{
    TestRig rig;
    rig.form().Command14->click(); // unscripted: OK on the default
    // This refers into the list of recorded boxes, so no further box may be shown while it is in
    // use.
    const FakeDialogs::Shown &box = rig.dialogs.shown.first();
    QCOMPARE(box.kind, FakeDialogs::Shown::Input);
    QCOMPARE(box.text, QStringLiteral("Enter an alarm time"));
    QCOMPARE(box.title, QStringLiteral("Set Alarm"));
    QCOMPARE(box.defaultText, notSet);
}

void tst_Alarm::labelClickOpensSameBox()
{
    TestRig rig;
    rig.form().Label9->setText(QStringLiteral("07:30 PM"));
    // Cancel cannot be told from an emptied field, so it clears the 07:30 PM alarm.
    rig.dialogs.inputAnswers = {QString()}; // Cancel answers the empty text
    QTest::mouseClick(rig.form().Label9, Qt::LeftButton);
    QCOMPARE(rig.dialogs.shown.size(), 1);
    QCOMPARE(rig.dialogs.shown.first().text, QStringLiteral("Enter an alarm time"));
    QCOMPARE(rig.dialogs.shown.first().defaultText, QStringLiteral("07:30 PM"));
    QCOMPARE(rig.form().Label9->text(), notSet);
}

void tst_Alarm::snooze_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");

    QTest::newRow("five minutes on") << "07:30 AM" << 1 << "07:35 AM"
                                     << "";
    QTest::newRow("three presses") << "07:30 AM" << 3 << "07:45 AM"
                                   << "";
    // Just the time of day is kept: 11:58 PM and five minutes pass midnight and give 12:03 AM.
    QTest::newRow("wraps at midnight") << "11:58 PM" << 1 << "12:03 AM"
                                       << "";
    // "7:30" is readable as a time, so it is snoozed and written back in the alarm's own form.
    QTest::newRow("restored text not in alarm form") << "7:30" << 1 << "07:35 AM"
                                                     << "";
    QTest::newRow("no alarm set") << notSet << 1 << notSet << "No alarm set";
    QTest::newRow("text that is no time") << "soon" << 1 << "soon"
                                          << "No alarm set";
}

void tst_Alarm::snooze()
{
    QFETCH(QString, before);
    QFETCH(int, presses);
    QFETCH(QString, after);
    QFETCH(QString, message);

    TestRig rig;
    rig.form().Label9->setText(before);
    // Each press starts from the text the last one left: 07:30, 07:35, 07:40, 07:45.
    for (int i = 0; i < presses; ++i)
        rig.form().Command13->click();
    QCOMPARE(rig.form().Label9->text(), after);
    QCOMPARE(rig.dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void tst_Alarm::ringsForTheWholeMinute()
{
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(7, 29, 50)));
    rig.form().Label9->setText(QStringLiteral("07:30 AM"));
    rig.ticks(9); // up to 07:29:59
    QCOMPARE(rig.beeper.count, 0);
    rig.ticks(60); // 07:30:00 to 07:30:59
    QCOMPARE(rig.beeper.count, 60);
    rig.ticks(5);
    QCOMPARE(rig.beeper.count, 60);
    QCOMPARE(rig.form().Label9->text(), QStringLiteral("07:30 AM")); // rings again tomorrow

    // The clock is moved straight to the next day; the one tick that follows reaches 07:30:00 and
    // adds a single ring, 60 to 61.
    rig.clock.set(QDateTime(QDate(2026, 12, 23), QTime(7, 29, 59)));
    rig.tick();
    QCOMPARE(rig.beeper.count, 61);
}

void tst_Alarm::silencedFromNextTick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::newRow("Stop") << "Command12" << notSet;
    QTest::newRow("Snooze") << "Command13"
                            << "07:35 AM";
}

void tst_Alarm::silencedFromNextTick()
{
    QFETCH(QString, button);
    QFETCH(QString, after);

    // Starts at 07:30:00, so three ticks ring three times. The 20 ticks after the button end at
    // 07:30:23, still inside the alarm's minute, so the silence comes from the button and not from
    // the minute running out.
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(7, 30, 0)));
    rig.form().Label9->setText(QStringLiteral("07:30 AM"));
    rig.ticks(3);
    QCOMPARE(rig.beeper.count, 3);
    rig.window->findChild<QPushButton *>(button)->click();
    QCOMPARE(rig.form().Label9->text(), after);
    rig.ticks(20);
    QCOMPARE(rig.beeper.count, 3);
    QCOMPARE(rig.dialogs.shown.size(), 0);
}

void tst_Alarm::notSetTextNeverRings()
{
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(0, 0, 0)));
    // 1440 ticks of 60 seconds reach each minute of the day once, midnight last. If the not-set
    // text were taken for some time of day, that minute would ring.
    for (int i = 0; i < 24 * 60; ++i)
        rig.tick(60);
    QCOMPARE(rig.beeper.count, 0);
}

QTEST_MAIN(tst_Alarm)
#include "tst_alarm.moc"
