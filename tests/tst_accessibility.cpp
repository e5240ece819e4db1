#include "AccessibleNames.h"
#include "LeftoverWindows.h"
#include "TestRig.h"

#include "shell/ClickLabel.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using AccessibleNames::nameOf;

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelWindows(), QStringList()); }

    void everyControlHasAName();
    void controlNames_data();
    void controlNames();
    void buttonNameFollowsItsCaption();
    void changingTextsAreReadAsTheyStand();
};

void tst_Accessibility::everyControlHasAName()
{
    TestRig rig;
    rig.window->show();
    QCOMPARE(AccessibleNames::unnamed(rig.window.get()), QStringList());
}

void tst_Accessibility::controlNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("days") << "Text1"
                          << "Days";
    QTest::newRow("hours") << "Text2"
                           << "Hours";
    QTest::newRow("minutes") << "Text3"
                             << "Minutes";
    QTest::newRow("seconds") << "Text4"
                             << "Seconds";
    QTest::newRow("number box") << "Text5"
                                << "Phone number";
    QTest::newRow("access key dropped") << "Command13"
                                        << "Snooze(5)";
    QTest::newRow("hidden cancel button") << "CancelButton"
                                          << "Cancel";
    QTest::newRow("check box") << "Check1"
                               << "Time Call";
    QTest::newRow("label, blanks kept") << "Label9"
                                        << "   Alarm not set";
}

void tst_Accessibility::controlNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    TestRig rig;
    QCOMPARE(nameOf(rig.window->findChild<QWidget *>(control)), name);
}

void tst_Accessibility::buttonNameFollowsItsCaption()
{
    TestRig rig;
    MainForm &f = rig.form();
    QCOMPARE(nameOf(f.Command6), "Pause");
    f.Text3->setText("1");
    f.Command10->click();
    f.Command6->click();
    QCOMPARE(f.Command6->text(), "Res&ume");
    QCOMPARE(nameOf(f.Command6), "Resume");
}

void tst_Accessibility::changingTextsAreReadAsTheyStand()
{
    TestRig rig(QDateTime(QDate(2026, 12, 22), QTime(19, 29, 59)));
    MainForm &f = rig.form();

    f.Command2->click(); // the stopwatch
    rig.tick();          // 07:30 PM
    f.Command3->click(); // lap
    f.Label9->setText("07:45 PM");

    QCOMPARE(nameOf(f.Label3), "Time : 07:30 PM");
    QCOMPARE(nameOf(f.Label2), "0:00:01");
    QCOMPARE(nameOf(f.Label10), "0:00:01");
    QCOMPARE(nameOf(f.Label9), "07:45 PM");
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
