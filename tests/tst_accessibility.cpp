/*
 * Checks what a screen reader is told about the program: the name, description, role and state of
 * its controls, read through Qt's accessibility interfaces. Tests of the main window build a
 * TestRig, drive the form by clicks, ticks and typed text, and compare what nameOf and
 * descriptionOf then return. Other windows are opened through ProgramWindows::withWindow, whose
 * callback copies its findings out so that they can be compared afterwards. The two help tests
 * work on a QtHelpViewer instead and walk the children of its document. Control and window names
 * come from the data functions, so one test body serves several controls.
 */
#include "AccessibleNames.h"
#include "ProgramWindows.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/Band.h"
#include "kit/ClickLabel.h"
#include "platform/help/QtHelpViewer.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

using AccessibleNames::nameOf;

namespace {

// Gives an empty string when the widget has no accessible interface, so to callers that looks the
// same as an empty description. The interface belongs to Qt's accessibility cache and must not be
// deleted here.
QString descriptionOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

// The focusable controls of a window that have no name, or share name and description
// with another: what a screen reader could not tell apart.
QStringList unclear(QWidget *window)
{
    QStringList found;
    QHash<QString, QString> seen; // name and description -> object name
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren returns descendants but not the window itself, which can take the focus too, as
    // a text browser shown as a window does.
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        // Qt::TabFocus is one bit of the policy: StrongFocus and WheelFocus contain it and pass,
        // ClickFocus and NoFocus do not. Visibility is not looked at, so hidden controls are
        // checked as well.
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // Trimmed so that a name made of blanks counts as no name, and so that blanks at the ends
        // do not make two names look different.
        const QString name = nameOf(widget).trimmed();
        const QString label =
            widget->objectName() + u'/' + QString::fromLatin1(widget->metaObject()->className());
        if (name.isEmpty()) {
            found << label + QStringLiteral(": no name");
            continue;
        }
        // Equal names are allowed as long as the descriptions differ: the timer's and the
        // stopwatch's Stop give "Stop\nStop, Timer" and "Stop\nStop, Stop Watch", which are two
        // keys.
        const QString key = name + u'\n' + descriptionOf(widget);
        if (seen.contains(key))
            found << label + QStringLiteral(": read as ") + seen.value(key) + QStringLiteral(" is");
        // A later control replaces the earlier one under the same key, so of three alike the
        // second is reported against the first and the third against the second.
        seen.insert(key, label);
    }
    return found;
}

// Searches the direct children, not deeper levels, and returns the first match or null. Role and
// name are both needed because the help text has a heading and a link that are both called "Keys".
QAccessibleInterface *childWithRole(QAccessibleInterface *parent, QAccessible::Role role,
                                    const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->role() == role && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

} // namespace

class tst_Accessibility : public TestSuite
{
    Q_OBJECT

private slots:
    void everyControlHasAName();
    void controlNames_data();
    void controlNames();
    void buttonNameFollowsItsCaption();
    void changingTextsAreReadAsTheyStand();
    void everyWindowTellsItsControlsApart_data();
    void everyWindowTellsItsControlsApart();
    void bandsAreNamedGroups_data();
    void bandsAreNamedGroups();
    void controlsAreDescribedByTheirBand_data();
    void controlsAreDescribedByTheirBand();
    void descriptionFollowsTheCaption();
    void fieldsAndListsAreNamed_data();
    void fieldsAndListsAreNamed();
    void helpViewerIsADocument();
    void helpLinksReachableByKeyboard();
};

void tst_Accessibility::everyControlHasAName()
{
    TestRig rig;
    rig.window->show();
    QCOMPARE(AccessibleNames::unnamed(rig.window.get()), QStringList());
}

// The entry fields Text1 to Text5 are expected to be named by what they hold, not by the text in
// them; the buttons, the check box and the label are named by their own caption.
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
    // nameOf itself does not trim, so the three leading blanks belong to the expected value.
    QTest::newRow("label, blanks kept") << "Label9"
                                        << "   Alarm not set";
}

// findChild searches by object name through the whole window and finds hidden widgets too, which
// is how the row for CancelButton works.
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
    // Command6 needs a running countdown to pause, so one minute is entered and Command10 clicked
    // first.
    f.Text3->setText("1");
    f.Command10->click();
    f.Command6->click();
    // The caption keeps its access key mark while the name drops it: "Res&ume" is read as
    // "Resume".
    QCOMPARE(f.Command6->text(), "Res&ume");
    QCOMPARE(nameOf(f.Command6), "Resume");
}

void tst_Accessibility::changingTextsAreReadAsTheyStand()
{
    // One second before 19:30, so a single tick both turns the clock to 07:30 PM and gives the
    // stopwatch its first second. The stopwatch has to be started before that tick and the lap
    // taken after it, or Label2 and Label10 would not both read 0:00:01.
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

// Rows are taken from ProgramWindows::names(), so a window added there is tested without a change
// here. QTest copies the row tag, so the temporary bytes behind qPrintable need to last just for
// the call.
void tst_Accessibility::everyWindowTellsItsControlsApart_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : ProgramWindows::names())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Accessibility::everyWindowTellsItsControlsApart()
{
    QFETCH(QString, window);
    TestRig rig;
    // Starts with an entry that the callback overwrites. If the window does not open, the callback
    // does not run and the comparison with an empty list fails instead of passing by default.
    QStringList found{QStringLiteral("the window did not open")};
    ProgramWindows::withWindow(rig, window, [&](QWidget *shown) { found = unclear(shown); });
    QCOMPARE(found, QStringList());
}

// The member column names one control that must be found inside the band, both from the control
// upwards and from the band downwards.
void tst_Accessibility::bandsAreNamedGroups_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("member");
    QTest::newRow("dialer") << "DialerBand"
                            << "Dialer"
                            << "DialButton";
    QTest::newRow("timer") << "TimerBand"
                           << "Timer"
                           << "Command11";
    QTest::newRow("stopwatch") << "StopWatchBand"
                               << "Stop Watch"
                               << "Command4";
    QTest::newRow("alarm") << "AlarmBand"
                           << "Alarm Clock"
                           << "Command12";
}

void tst_Accessibility::bandsAreNamedGroups()
{
    QFETCH(QString, band);
    QFETCH(QString, name);
    QFETCH(QString, member);
    TestRig rig;
    // Both the type and the object name must match, so a plain widget with the right name gives
    // null and stops the test here.
    auto *widget = rig.window->findChild<Band *>(band);
    QVERIFY(widget);
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), name);
    // The band is a frame around controls; if it reported itself as focusable, a reader would take
    // it for a control of its own.
    QCOMPARE(group->state().focusable, false);
    // The band's controls are its children, so a reader knows where the focus is.
    QAccessibleInterface *control =
        QAccessible::queryAccessibleInterface(rig.window->findChild<QWidget *>(member));
    // The pointers can be compared because Qt keeps one interface per object in its cache.
    QCOMPARE(control->parent(), group);
    // indexOfChild answers -1 for an interface that is not a child, so this checks the link
    // downwards as well.
    QCOMPARE_GE(group->indexOfChild(control), 0);
}

// An expected description is the control's name, a comma and the name of its band, also where no
// other control in these rows has that name, as in "Days, Timer".
void tst_Accessibility::controlsAreDescribedByTheirBand_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("timer's Stop") << "Command11"
                                  << "Stop"
                                  << "Stop, Timer";
    QTest::newRow("stopwatch's Stop") << "Command4"
                                      << "Stop"
                                      << "Stop, Stop Watch";
    QTest::newRow("alarm's Stop") << "Command12"
                                  << "Stop"
                                  << "Stop, Alarm Clock";
    QTest::newRow("timer's Pause") << "Command6"
                                   << "Pause"
                                   << "Pause, Timer";
    QTest::newRow("stopwatch's Pause") << "Command7"
                                       << "Pause"
                                       << "Pause, Stop Watch";
    QTest::newRow("timer's Reset") << "Command9"
                                   << "Reset"
                                   << "Reset, Timer";
    QTest::newRow("stopwatch's Reset") << "Command5"
                                       << "Reset"
                                       << "Reset, Stop Watch";
    QTest::newRow("days field") << "Text1"
                                << "Days"
                                << "Days, Timer";
    QTest::newRow("number box") << "Text5"
                                << "Phone number"
                                << "Phone number, Dialer";
    QTest::newRow("check box") << "Check1"
                               << "Time Call"
                               << "Time Call, Dialer";
    QTest::newRow("hidden cancel button") << "CancelButton"
                                          << "Cancel"
                                          << "Cancel, Dialer";
}

void tst_Accessibility::controlsAreDescribedByTheirBand()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    TestRig rig;
    QWidget *widget = rig.window->findChild<QWidget *>(control);
    QCOMPARE(nameOf(widget), name);
    QCOMPARE(descriptionOf(widget), description);
}

// The description contains the caption, so it goes stale if it is worked out once and kept. One
// button in each of two bands is followed: the caption part changes while the band part, Timer or
// Stop Watch, stays.
void tst_Accessibility::descriptionFollowsTheCaption()
{
    TestRig rig;
    MainForm &f = rig.form();
    f.Text3->setText("1");
    f.Command10->click();
    f.Command6->click(); // pauses the countdown
    QCOMPARE(nameOf(f.Command6), "Resume");
    QCOMPARE(descriptionOf(f.Command6), "Resume, Timer");
    f.Command2->click(); // starts the stopwatch
    rig.tick();
    f.Command7->click(); // pauses it
    QCOMPARE(descriptionOf(f.Command7), "Resume, Stop Watch");
    // The same button resumes the stopwatch, so the description has to change back as well and not
    // just once.
    f.Command7->click();
    QCOMPARE(descriptionOf(f.Command7), "Pause, Stop Watch");
}

// The control name alone would be ambiguous: both change windows have a Text1, and so does the
// main window. Each row therefore names the window to open too.
void tst_Accessibility::fieldsAndListsAreNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("input box, by its prompt") << "input box"
                                              << "inputEdit"
                                              << "Enter an alarm time";
    QTest::newRow("change time field") << "change time"
                                       << "Text1"
                                       << "New Time";
    QTest::newRow("change date field") << "change date"
                                       << "Text1"
                                       << "New Date";
    QTest::newRow("names list") << "phone list"
                                << "List1"
                                << "Names";
    QTest::newRow("numbers list") << "phone list"
                                  << "List2"
                                  << "Phone numbers";
}

void tst_Accessibility::fieldsAndListsAreNamed()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    TestRig rig;
    // Stays empty if the window does not open or has no such control. The expected names are not
    // empty, so both cases fail the comparison below.
    QString found;
    ProgramWindows::withWindow(rig, window, [&](QWidget *shown) {
        if (QWidget *widget = shown->findChild<QWidget *>(control))
            found = nameOf(widget);
    });
    QCOMPARE(found, name);
}

void tst_Accessibility::helpViewerIsADocument()
{
    QtHelpViewer viewer;
    viewer.showHelpFile(QStringLiteral("Zantorin.hlp"));
    QTextBrowser *window = viewer.window();
    QAccessibleInterface *document = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(document->role(), QAccessible::Document);
    QCOMPARE(document->text(QAccessible::Name), "Zantorin Help");
    QVERIFY(document->state().focusable);

    QAccessibleTextInterface *text = document->textInterface();
    QVERIFY(text);
    // The accessible text must have the same length as the plain text, so that positions in one
    // can be used in the other.
    QCOMPARE(text->characterCount(), window->toPlainText().size());
    // The end offset is exclusive: characters 0 to 12 are the 13 letters and blank of "Zantorin
    // Help".
    QCOMPARE(text->text(0, 13), "Zantorin Help");

    QAccessibleInterface *contents = childWithRole(document, QAccessible::Heading, "Contents");
    QVERIFY(contents);
    QCOMPARE(contents->parent(), document);
    // The heading's level is passed on in its description.
    QCOMPARE(contents->text(QAccessible::Description), "Level 2");
    QVERIFY(childWithRole(document, QAccessible::Heading, "Keys"));

    // A link pressed through its action is followed as a click would be.
    QAccessibleInterface *link = childWithRole(document, QAccessible::Link, "Keys");
    QVERIFY(link);
    QCOMPARE(link->text(QAccessible::Value), "#keys");
    QVERIFY(link->actionInterface());
    // The view must start at the top, otherwise the scroll position checked after the press would
    // not prove that the link was followed.
    QCOMPARE(window->verticalScrollBar()->value(), 0);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The target "#keys" is a place in the same document, so following it shows as scrolling.
    // QTRY_VERIFY keeps the event loop running until that has happened or its time is up.
    QTRY_VERIFY(window->verticalScrollBar()->value() > 0);
    window->close();
}

void tst_Accessibility::helpLinksReachableByKeyboard()
{
    QtHelpViewer viewer;
    viewer.showHelpFile(QStringLiteral("Zantorin.hlp"));
    QTextBrowser *window = viewer.window();
    // Keyboard focus needs an active window, so the keys are not sent before it is.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(window->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    // Tab moves from link to link; Enter follows the one that has the focus.
    QTest::keyClick(window, Qt::Key_Tab);
    // The browser selects the link that has the focus, so the selected text tells which link Tab
    // has reached.
    QCOMPARE(window->textCursor().selectedText(), "The main window");
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(window->textCursor().selectedText(), "Clock");
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(window->verticalScrollBar()->value() > 0);
    window->close();
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
