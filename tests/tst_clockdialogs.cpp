/*
 * The change time and change date dialogs on the fake clock and scripted
 * message boxes: what they show, what an entry sets, and that every way out
 * other than a confirmed, accepted change leaves the clock alone. The real
 * time service is tried in tst_timedate.
 */
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "clockset/NewDate.h"
#include "clockset/NewTime.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Tells a test row which of the two dialogs to open, so that one test body covers both.
enum class Kind { Time, Date };

// A fixed day, so that expected texts such as "12/22/26" hold whenever the tests are run.
const QDate today(2026, 12, 22);

// Compared exactly, including the line breaks, which are a line feed followed by a carriage
// return.
const QString timeQuestion = QStringLiteral("Are you sure you want to change the time?\n\r\n\r"
                                            "Doing so will change the time setting of your "
                                            "computer!");
const QString dateQuestion = QStringLiteral("Are you sure you want to change the date?\n\r\n\r"
                                            "Doing so will change the date setting of your "
                                            "computer!");
// The same text is expected for an entry that cannot be read and for a change that the clock
// refuses.
const QString timeError = QStringLiteral("Invalid time setting, try again!");
const QString dateError = QStringLiteral("Invalid date setting, try again!");

// A dialog of either kind, shown (not modal) so that closing it can be seen.
struct Opened
{
    // Owns the dialog, which has no parent here, and deletes it when the test ends. Closing it
    // just hides it, so its state can still be read afterwards.
    std::unique_ptr<QDialog> dialog;

    // Both dialogs give the entry field the same object name, so tests need not know which one is
    // open.
    QLineEdit *text1() const { return dialog->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    QPushButton *button(const char *name) const
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    // The label with the present value is Label3 in NewTime and Label4 in NewDate, so the choice
    // depends on the object name of the dialog itself.
    QString label() const
    {
        const QString name = dialog->objectName() == QLatin1String("NewTime")
                                 ? QStringLiteral("Label3")
                                 : QStringLiteral("Label4");
        return dialog->findChild<QLabel *>(name)->text();
    }
    void pressOk() const { button("Command1")->click(); }
};

// The dialog goes on using the fakes after this returns, for instance when its label follows the
// clock. Callers therefore declare dialogs and clock before the Opened, so that they are destroyed
// after it.
Opened open(Kind kind, FakeDialogs &dialogs, FakeClock &clock)
{
    Opened opened;
    if (kind == Kind::Time)
        opened.dialog = std::make_unique<NewTime>(dialogs, clock);
    else
        opened.dialog = std::make_unique<NewDate>(dialogs, clock);
    // show() returns at once where exec() would wait for the dialog to close, so the test can go
    // on to type and click.
    opened.dialog->show();
    return opened;
}

const char *kindName(Kind kind)
{
    return kind == Kind::Time ? "time" : "date";
}

} // namespace

// Lets a test data column hold a Kind. The macro has to stand outside the unnamed namespace and
// before the columns that use it.
Q_DECLARE_METATYPE(Kind)

class tst_ClockDialogs : public TestSuite
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void opensWithPresentValue_data();
    void opensWithPresentValue();
    void entries_data();
    void entries();
    void unreadableEntries_data();
    void unreadableEntries();
    void waysOutLeaveClockAlone_data();
    void waysOutLeaveClockAlone();
    void refusalKeepsDialogOpen_data();
    void refusalKeepsDialogOpen();
    void keys_data();
    void keys();
    void labelFollowsClock_data();
    void labelFollowsClock();
    void menuOpensFreshModalDialog_data();
    void menuOpensFreshModalDialog();
};

void tst_ClockDialogs::layout_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("entryCaption");
    QTest::addColumn<QRect>("clientArea");

    QTest::newRow("time") << Kind::Time << "Change ComputerTime?"
                          << " New Time:" << QRect(244, 191, 248, 74);
    QTest::newRow("date") << Kind::Date << "Change Computer Date?"
                          << " New Date:" << QRect(244, 193, 247, 73);
}

void tst_ClockDialogs::layout()
{
    QFETCH(Kind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, entryCaption);
    QFETCH(QRect, clientArea);

    FakeDialogs dialogs;
    FakeClock clock;
    const Opened opened = open(kind, dialogs, clock);
    QDialog *dialog = opened.dialog.get();

    QCOMPARE(dialog->windowTitle(), caption);
    // geometry() leaves out the window frame, so the result does not depend on how the desktop
    // draws it.
    QCOMPARE(dialog->geometry(), clientArea);
    // These two buttons are not something a QDialog has by default, so the dialogs must ask for
    // them.
    QVERIFY(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!dialog->windowIcon().isNull());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text(), entryCaption);
    QCOMPARE(opened.button("Command1")->text(), QStringLiteral("&OK"));
    QCOMPARE(opened.button("Command2")->text(), QStringLiteral("&Cancel"));

    QCOMPARE(dialog->focusWidget(), opened.text1());
    // nextInFocusChain does not skip widgets that Tab passes over, so nothing may stand in the
    // chain between the field, OK and Cancel.
    QCOMPARE(opened.text1()->nextInFocusChain(), opened.button("Command1"));
    QCOMPARE(opened.button("Command1")->nextInFocusChain(), opened.button("Command2"));
}

void tst_ClockDialogs::opensWithPresentValue_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("entry");

    QTest::newRow("time in the afternoon")
        << Kind::Time << QDateTime(today, QTime(14, 5, 37)) << "Time : 02:05 PM"
        << "02:05 PM";
    // The hour after midnight is written as 12 AM, and the 59 seconds are left out without
    // rounding up to 12:08.
    QTest::newRow("time just after midnight")
        << Kind::Time << QDateTime(today, QTime(0, 7, 59)) << "Time : 12:07 AM"
        << "12:07 AM";
    QTest::newRow("date") << Kind::Date << QDateTime(today, QTime(14, 5, 37)) << "Date : 12/22/26"
                          << "12/22/26";
    // Month and day have no leading zero and the year has two digits: 5 January 2027 is "1/5/27".
    QTest::newRow("date early in the year")
        << Kind::Date << QDateTime(QDate(2027, 1, 5), QTime(0, 0)) << "Date : 1/5/27"
        << "1/5/27";
}

void tst_ClockDialogs::opensWithPresentValue()
{
    QFETCH(Kind, kind);
    QFETCH(QDateTime, now);
    QFETCH(QString, label);
    QFETCH(QString, entry);

    FakeDialogs dialogs;
    FakeClock clock(now);
    const Opened opened = open(kind, dialogs, clock);
    QCOMPARE(opened.label(), label);
    QCOMPARE(opened.text1()->text(), entry);
    // Opening a dialog by itself asks nothing and reports nothing.
    QCOMPARE(dialogs.texts(), QStringList());
}

void tst_ClockDialogs::entries_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("entry"); // null: left as opened
    QTest::addColumn<QDateTime>("set");

    const QDateTime now(today, QTime(14, 5, 37));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // These two build the clock expected after a change. Setting a time keeps the day and puts the
    // seconds to zero; setting a date keeps the time to the second, here 14:05:37.
    const auto at = [](int h, int m) { return QDateTime(today, QTime(h, m)); };
    const auto on = [](int y, int mo, int d) {
        return QDateTime(QDate(y, mo, d), QTime(14, 5, 37));
    };

    // The offered text is "02:05 PM", without seconds, so accepting it unchanged moves the clock
    // from 14:05:37 back to 14:05:00.
    QTest::newRow("time, unedited") << Kind::Time << now << us << QString() << at(14, 5);
    QTest::newRow("time, seconds dropped") << Kind::Time << now << us << "13:45:30" << at(13, 45);
    QTest::newRow("time, 12-hour") << Kind::Time << now << us << "7:30 PM" << at(19, 30);
    QTest::newRow("time, 24-hour") << Kind::Time << now << us << "19:30" << at(19, 30);
    QTest::newRow("time, 24-hour with seconds")
        << Kind::Time << now << us << "19:30:45" << at(19, 30);
    // Just the time is taken from such an entry: the clock stays on 22 December 2026 although the
    // text names 5 January.
    QTest::newRow("time, date and time keep the time")
        << Kind::Time << now << us << "1/5/27 6:15 AM" << at(6, 15);

    QTest::newRow("date, unedited") << Kind::Date << now << us << QString() << now;
    QTest::newRow("date, another day") << Kind::Date << now << us << "1/5/27" << on(2027, 1, 5);
    QTest::newRow("date, four-digit year")
        << Kind::Date << now << us << "2/28/2027" << on(2027, 2, 28);
    QTest::newRow("date, date and time keep the date")
        << Kind::Date << now << us << "12/25/26 7:30 PM" << on(2026, 12, 25);
    // What the dialog offers reads back as the same day in every year the clock may show.
    QTest::newRow("date, unedited in 2030")
        << Kind::Date << on(2030, 6, 15) << us << QString() << on(2030, 6, 15);
    QTest::newRow("date, unedited in 2075")
        << Kind::Date << on(2075, 6, 15) << us << QString() << on(2075, 6, 15);
    QTest::newRow("date, unedited in 2045, German")
        << Kind::Date << on(2045, 6, 15) << QLocale(QLocale::German, QLocale::Germany) << QString()
        << on(2045, 6, 15);
    // A two-digit year is read by the year the clock shows: typed in 2026, 75 means 1975, while
    // the unedited row for 2075 must come back as 2075.
    QTest::newRow("date, 75 in 2026 is 1975")
        << Kind::Date << now << us << "6/15/75" << on(1975, 6, 15);
}

// An entry answered with OK in the question sets the clock and closes the dialog.
void tst_ClockDialogs::entries()
{
    QFETCH(Kind, kind);
    QFETCH(QDateTime, now);
    QFETCH(QLocale, locale);
    QFETCH(QString, entry);
    QFETCH(QDateTime, set);

    // Held until the test ends, and set before the dialog is built, so that the offered text is
    // written and read back under the same locale.
    const auto restore = TestSuite::inLocale(locale);
    FakeDialogs dialogs;
    FakeClock clock(now);
    const Opened opened = open(kind, dialogs, clock);
    // A null entry means that the field is not touched. An empty but non-null string would be
    // typed in, which is a different case.
    if (!entry.isNull())
        opened.text1()->setText(entry);
    // No answer is scripted, so the question counts as answered with OK.
    opened.pressOk();

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, kind == Kind::Time ? timeQuestion : dateQuestion);
    QCOMPARE(dialogs.shown[0].style, int(MbOkCancel));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Are you sure?"));
    // The count is needed besides the value: for an unedited date the clock ends where it started,
    // and just the count shows that it was set.
    QCOMPARE(clock.setCalls, 1);
    QCOMPARE(clock.now(), set);
    QVERIFY(!opened.dialog->isVisible());
}

void tst_ClockDialogs::unreadableEntries_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("entry");

    // The same three texts must be refused by both dialogs, so the kind is a loop and its name
    // goes into the row tag.
    for (const Kind kind : {Kind::Time, Kind::Date}) {
        QTest::addRow("%s, letters", kindName(kind)) << kind << "abc";
        QTest::addRow("%s, empty", kindName(kind)) << kind << "";
        QTest::addRow("%s, blanks", kindName(kind)) << kind << "   ";
    }
    QTest::newRow("time, hour out of range") << Kind::Time << "25:00";
    QTest::newRow("date, month out of range") << Kind::Date << "13/45/26";
}

// The message comes before any question; the entry stays for correcting, and OK works again.
void tst_ClockDialogs::unreadableEntries()
{
    QFETCH(Kind, kind);
    QFETCH(QString, entry);

    FakeDialogs dialogs;
    FakeClock clock(QDateTime(today, QTime(14, 5, 37)));
    const Opened opened = open(kind, dialogs, clock);
    opened.text1()->setText(entry);
    opened.pressOk();

    // A single box means that the entry was refused before the question was asked.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, kind == Kind::Time ? timeError : dateError);
    QCOMPARE(dialogs.shown[0].style, int(MbOk));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("ZANTORIN"));
    QCOMPARE(clock.setCalls, 0);
    QVERIFY(opened.dialog->isVisible());
    QCOMPARE(opened.text1()->text(), entry);

    // The second try uses the same open dialog, so its question is the second box recorded, at
    // index 1.
    opened.text1()->setText(kind == Kind::Time ? QStringLiteral("8:00") : QStringLiteral("1/5/27"));
    opened.pressOk();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].text, kind == Kind::Time ? timeQuestion : dateQuestion);
    QCOMPARE(clock.setCalls, 1);
    QVERIFY(!opened.dialog->isVisible());
}

void tst_ClockDialogs::waysOutLeaveClockAlone_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("way");

    for (const Kind kind : {Kind::Time, Kind::Date}) {
        QTest::addRow("%s, Cancel in the question", kindName(kind)) << kind << "question";
        QTest::addRow("%s, Cancel button", kindName(kind)) << kind << "button";
        QTest::addRow("%s, close box", kindName(kind)) << kind << "close";
    }
}

void tst_ClockDialogs::waysOutLeaveClockAlone()
{
    QFETCH(Kind, kind);
    QFETCH(QString, way);

    FakeDialogs dialogs;
    // Used up in the "question" row; the other two ways out show no message box.
    dialogs.messageAnswers = {IdCancel};
    const QDateTime start(today, QTime(14, 5, 37));
    FakeClock clock(start);
    const Opened opened = open(kind, dialogs, clock);
    // A readable entry that differs from the present value, so a change made by mistake would show
    // in the clock.
    opened.text1()->setText(kind == Kind::Time ? QStringLiteral("7:30 PM")
                                               : QStringLiteral("1/5/27"));
    if (way == QLatin1String("question"))
        opened.pressOk();
    else if (way == QLatin1String("button"))
        opened.button("Command2")->click();
    else
        QVERIFY(opened.dialog->close());

    QCOMPARE(dialogs.messageCount(), way == QLatin1String("question") ? 1 : 0);
    QCOMPARE(clock.setCalls, 0);
    QCOMPARE(clock.now(), start);
    // Cancel in the question closes the dialog too; it does not lead back to the entry field.
    QVERIFY(!opened.dialog->isVisible());
}

void tst_ClockDialogs::refusalKeepsDialogOpen_data()
{
    QTest::addColumn<Kind>("kind");

    QTest::newRow("time") << Kind::Time;
    QTest::newRow("date") << Kind::Date;
}

void tst_ClockDialogs::refusalKeepsDialogOpen()
{
    QFETCH(Kind, kind);

    FakeDialogs dialogs;
    const QDateTime start(today, QTime(14, 5, 37));
    FakeClock clock(start);
    // The fake clock now turns down each change but still counts the attempt, so setCalls becomes
    // 1 while now() stays at start.
    clock.refuse = true;
    const Opened opened = open(kind, dialogs, clock);
    const QString entry = kind == Kind::Time ? QStringLiteral("7:30 PM") : QStringLiteral("1/5/27");
    opened.text1()->setText(entry);
    opened.pressOk();

    // The order matters: the refusal can be reported only after the question has been answered
    // with OK.
    const QStringList expected = kind == Kind::Time ? QStringList{timeQuestion, timeError}
                                                    : QStringList{dateQuestion, dateError};
    QCOMPARE(dialogs.messageTexts(), expected);
    QCOMPARE(dialogs.shown[1].style, int(MbOk));
    QCOMPARE(clock.setCalls, 1);
    QCOMPARE(clock.now(), start);
    QVERIFY(opened.dialog->isVisible());
    QCOMPARE(opened.text1()->text(), entry);

    // The entry is still in the field, so pressing OK again is enough once the clock accepts
    // changes.
    clock.refuse = false;
    opened.pressOk();
    QCOMPARE(clock.setCalls, 2);
    QCOMPARE_NE(clock.now(), start);
    QVERIFY(!opened.dialog->isVisible());
}

// A QDialog normally presses its default button on Return or Enter and closes on Esc. The rows
// with presses false demand that these dialogs do neither, wherever the focus is. That makes nine
// such rows for each dialog and one for Space.
void tst_ClockDialogs::keys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("presses");

    for (const Kind kind : {Kind::Time, Kind::Date}) {
        for (const char *target : {"Text1", "Command1", "Command2"}) {
            QTest::addRow("%s, Return in %s", kindName(kind), target)
                << kind << target << int(Qt::Key_Return) << false;
            QTest::addRow("%s, keypad Enter in %s", kindName(kind), target)
                << kind << target << int(Qt::Key_Enter) << false;
            QTest::addRow("%s, Esc in %s", kindName(kind), target)
                << kind << target << int(Qt::Key_Escape) << false;
        }
        // The buttons still answer the keyboard the ordinary way.
        QTest::addRow("%s, Space on OK", kindName(kind))
            << kind << "Command1" << int(Qt::Key_Space) << true;
    }
}

void tst_ClockDialogs::keys()
{
    QFETCH(Kind, kind);
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, presses);

    FakeDialogs dialogs;
    // Space on OK brings up the question, and this answer cancels it. The dialog then closes
    // without setting the clock, so setCalls is 0 in all rows.
    dialogs.messageAnswers = {IdCancel};
    FakeClock clock(QDateTime(today, QTime(14, 5, 37)));
    const Opened opened = open(kind, dialogs, clock);
    auto *widget = opened.dialog->findChild<QWidget *>(target);
    widget->setFocus();
    // keyClick sends the press and the release; a button clicks when Space is released.
    QTest::keyClick(widget, Qt::Key(key));

    QCOMPARE(dialogs.messageCount(), presses ? 1 : 0);
    QCOMPARE(opened.dialog->isVisible(), !presses);
    QCOMPARE(clock.setCalls, 0);
}

void tst_ClockDialogs::labelFollowsClock_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("later");
    QTest::addColumn<QString>("label");

    // 23 seconds after 14:05:37 is 14:06:00, the first moment at which the label has to change. In
    // the date row, 60 seconds after 23:59:30 is 00:00:30 on the next day.
    QTest::newRow("time, next minute") << Kind::Time << QDateTime(today, QTime(14, 5, 37)) << 1000
                                       << qint64(23) << "Time : 02:06 PM";
    QTest::newRow("date, across midnight") << Kind::Date << QDateTime(today, QTime(23, 59, 30))
                                           << 60000 << qint64(60) << "Date : 12/23/26";
}

// The label is rewritten on its timer; an entry being typed is left as it is.
void tst_ClockDialogs::labelFollowsClock()
{
    QFETCH(Kind, kind);
    QFETCH(QDateTime, start);
    QFETCH(int, interval);
    QFETCH(qint64, later);
    QFETCH(QString, label);

    FakeDialogs dialogs;
    FakeClock clock(start);
    const Opened opened = open(kind, dialogs, clock);
    const QString before = opened.label();
    // Found by type alone, without a name, which works as long as the dialog's label timer is the
    // first QTimer found.
    auto *timer1 = opened.dialog->findChild<QTimer *>();
    QVERIFY(timer1);
    QVERIFY(timer1->isActive());
    QCOMPARE(timer1->interval(), interval);
    opened.text1()->setText(QStringLiteral("being typed"));

    // Fires the timer by name through the meta-object, since outside code cannot emit QTimer's
    // signal directly, and saves waiting up to a minute. The clock has not moved yet, so the label
    // must stay the same.
    QVERIFY(QMetaObject::invokeMethod(timer1, "timeout"));
    QCOMPARE(opened.label(), before);

    clock.advance(later);
    QVERIFY(QMetaObject::invokeMethod(timer1, "timeout"));
    QCOMPARE(opened.label(), label);
    QCOMPARE(opened.text1()->text(), QStringLiteral("being typed"));
}

void tst_ClockDialogs::menuOpensFreshModalDialog_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("later");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // The rig's clock starts at 09:15 on 12/22/26. The second opening comes 180 seconds later for
    // the time and 86400 seconds, one day, later for the date.
    QTest::newRow("Change Time") << Kind::Time << qint64(180) << "09:15 AM"
                                 << "09:18 AM";
    QTest::newRow("Change Date") << Kind::Date << qint64(86400) << "12/22/26"
                                 << "12/23/26";
}

// Each opening is a new modal dialog over the main window, gone once it closes,
// so the second shows the present value and not what was typed into the first.
void tst_ClockDialogs::menuOpensFreshModalDialog()
{
    QFETCH(Kind, kind);
    QFETCH(qint64, later);
    QFETCH(QString, first);
    QFETCH(QString, second);

    TestRig rig;
    QAction *item = kind == Kind::Time ? rig.form().ct : rig.form().cd;
    const char *className = kind == Kind::Time ? "NewTime" : "NewDate";

    QStringList seen;
    // Opens the dialog from the menu, notes the text it offers, and cancels it. Returns whether
    // the queued step ran before trigger() came back, which needs an event loop inside the call,
    // as a modal dialog has.
    const auto openAndCancel = [&](bool typeFirst) {
        bool ran = false;
        // Queued before the trigger, because trigger() does not return until the dialog closes.
        // The step then runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The text is noted just for a dialog of the right class with the main window as
            // parent; otherwise seen stays short and the comparison at the end fails.
            if (QLatin1String(modal->metaObject()->className()) == QLatin1String(className) &&
                modal->parentWidget() == rig.window.get()) {
                auto *text1 = modal->findChild<QLineEdit *>(QStringLiteral("Text1"));
                seen.append(text1->text());
                if (typeFirst)
                    text1->setText(QStringLiteral("typed"));
            }
            if (auto *cancel = modal->findChild<QPushButton *>(QStringLiteral("Command2")))
                cancel->click();
            // If Cancel did not close it, hiding the dialog ends its event loop, so the test fails
            // on its checks instead of hanging.
            if (modal->isVisible())
                modal->hide();
        });
        item->trigger();
        return ran;
    };

    QVERIFY(openAndCancel(true));
    // The dialog must be deleted, not merely hidden, by the time the menu action is done.
    QVERIFY(rig.window->findChildren<QDialog *>().isEmpty());
    rig.clock.advance(later);
    QVERIFY(openAndCancel(false));
    QVERIFY(rig.window->findChildren<QDialog *>().isEmpty());

    // Had the first dialog been reused, the second text would be "typed" or the old value.
    QCOMPARE(seen, (QStringList{first, second}));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.clock.setCalls, 0);
}

QTEST_MAIN(tst_ClockDialogs)
#include "tst_clockdialogs.moc"
