/*
 * Tests which caption menu item is marked and what the window title shows for it. Triggering an
 * item changes captionOptions().opt and the mark at once, while the title is compared after the
 * next tick. The second test starts from a stored number that belongs to no item and then chooses
 * one.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include <QAction>
#include <QtTest>

class tst_CaptionOptions : public TestSuite
{
    Q_OBJECT

private slots:
    void choosingAnItem_data();
    void choosingAnItem();
    void storedOptionOutsideRangeMarksNothing_data();
    void storedOptionOutsideRangeMarksNothing();
};

void tst_CaptionOptions::choosingAnItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("opt");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Present Time") << "Ptime" << 1 << "Time : 09:15 AM";
    QTest::newRow("Stop Watch stores 3") << "Sw" << 3 << "Stop :   0:00:00";
    QTest::newRow("Alarm Time") << "AT" << 4 << "Alarm :    Alarm not set";
    QTest::newRow("Timer stores 2") << "Tmer" << 2 << "Timer : 0:0";
    QTest::newRow("Title") << "title" << 5 << "StopWatch, Timer v1";
}

void tst_CaptionOptions::choosingAnItem()
{
    QFETCH(QString, item);
    QFETCH(int, opt);
    QFETCH(QString, caption);

    // One second before 09:15, so the single tick below brings the "Time : 09:15 AM" of the first
    // row.
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(9, 14, 59)));
    QCOMPARE(rig.markedCaptionItems(), QStringList{"Ptime"}); // first start
    QAction *action = rig.window->findChild<QAction *>(item);
    QVERIFY(action);

    // The menu toggles a checkable item itself; choosing it twice must still leave it marked.
    for (int pass = 0; pass < 2; ++pass) {
        action->trigger();
        QCOMPARE(rig.window->captionOptions().opt, opt);
        QCOMPARE(rig.markedCaptionItems(), QStringList{item});
    }
    rig.tick();
    QCOMPARE(rig.window->windowTitle(), caption);
}

void tst_CaptionOptions::storedOptionOutsideRangeMarksNothing_data()
{
    QTest::addColumn<int>("opt");
    QTest::newRow("zero") << 0;
    QTest::newRow("six") << 6;
    QTest::newRow("nine") << 9;
}

void tst_CaptionOptions::storedOptionOutsideRangeMarksNothing()
{
    QFETCH(int, opt);

    // The callback writes the number into the settings store for the window to start with, as if
    // an earlier run had left it.
    TestRig rig([&](SettingsStore &store) {
        QVERIFY(store.write("Zantorin", "Startup", "LastOpt", QString::number(opt)));
    });
    QCOMPARE(rig.window->captionOptions().opt, opt);
    QCOMPARE(rig.markedCaptionItems(), QStringList());
    rig.tick();
    // The number 0, 6 or 9 is kept as it is, but it selects no caption, so the title is empty even
    // after a tick.
    QCOMPARE(rig.window->windowTitle(), QString());

    // Choosing an item is enough to recover: the title and the mark work again.
    rig.form().AT->trigger();
    rig.tick();
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Alarm :    Alarm not set"));
    QCOMPARE(rig.markedCaptionItems(), QStringList{"AT"});
}

QTEST_MAIN(tst_CaptionOptions)
#include "tst_captionoptions.moc"
