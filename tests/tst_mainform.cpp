/*
 * The main window as it stands when it is created: captions and rectangles,
 * the looks of the labels, menus, the Tab order, keys that must click nothing,
 * and a layout that stays put when the window is resized.
 */
#include "TestSuite.h"

#include "app/MainForm.h"
#include "kit/AppIcon.h"
#include "kit/ClickLabel.h"
#include "kit/LineControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

// Records the clicks of every push button of the form.
class ClickSpies
{
public:
    // Searches the whole tree under the form, so buttons inside its bands are watched too. Clicks
    // count from here on, and a button added later is not seen, so create this after the form is
    // built and before the key is sent.
    explicit ClickSpies(QWidget *form)
    {
        for (QPushButton *button : form->findChildren<QPushButton *>()) {
            m_buttons.append(button);
            // Each spy sits behind a pointer because a QSignalSpy can be neither copied nor moved,
            // which a growing vector would have to do.
            m_spies.emplace_back(button->objectName(),
                                 std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
    }

    // A name appears once for each click, in the order the buttons were found and not the order of
    // clicking. Comparing with a list of one name therefore also proves that the button was
    // clicked just once.
    QStringList clicked() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies) {
            for (qsizetype i = 0; i < spy->size(); ++i)
                names << name;
        }
        return names;
    }

    // A click that a key sets going comes later, holding its button down meanwhile.
    QStringList down() const
    {
        QStringList names;
        for (const QPushButton *button : m_buttons) {
            if (button->isDown())
                names << button->objectName();
        }
        return names;
    }

private:
    // Borrowed from the form, which must outlive this object.
    QList<QPushButton *> m_buttons;
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

// Each test works on a form that init() has just built, and a test with a table gets a new one for
// each row. The tests that need focus, keys or real geometry call showWindow() first; the others
// read the form without ever showing it.
class tst_MainForm : public TestSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void labelLooks_data();
    void labelLooks();
    void stateAtCreation();

    void menus_data();
    void menus();
    void menuItemsUnmarkedWithoutShortcuts();

    void initialFocus();
    void tabOrder_data();
    void tabOrder();
    void keysInFieldsClickNothing_data();
    void keysInFieldsClickNothing();
    void accessKeys_data();
    void accessKeys();

    void clientArea();
    void resizingMovesNothing();
    void windowIconIsTheClock();
    void icon_data();
    void icon();

private:
    void showWindow();
    QWidget *control(const QString &name) const;

    // Owns the window and, through it, the widgets that m_form points to. Those pointers hold only
    // from init() until cleanup() resets this.
    std::unique_ptr<QMainWindow> m_window;
    MainForm m_form;
};

void tst_MainForm::init()
{
    m_window = std::make_unique<QMainWindow>();
    // Starts from an empty form, so no pointer into the window of the row before is left in it.
    m_form = MainForm();
    m_form.setupUi(m_window.get());
}

void tst_MainForm::cleanup()
{
    // The window goes first, so the base class tidies up with no form left. Its cleanup() has to
    // be called by name, since the one declared here takes its place as the slot Qt Test runs.
    m_window.reset();
    TestSuite::cleanup();
}

// Waits until the window is active and not merely exposed: without an active window
// QApplication::focusWidget() is null, and access keys find no button.
void tst_MainForm::showWindow()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Finds a widget by object name at any depth; an unknown name gives null.
QWidget *tst_MainForm::control(const QString &name) const
{
    return m_window->findChild<QWidget *>(name);
}

// Button texts come back with their ampersand, so comparing them checks the access key as well. A
// widget that is no label, button or line edit gives a null string.
static QString caption(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    return QString();
}

// The rectangles are in the coordinates of the central widget, also for controls that sit in a
// band.
void tst_MainForm::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("present time") << "Label3"
                                  << "Time :" << QRect(8, 8, 137, 25);
    QTest::newRow("present date") << "Label4"
                                  << "Date :" << QRect(152, 8, 137, 25);
    QTest::newRow("dialer caption, one leading blank")
        << "Label14"
        << " Prefix(Area Code)--Phone Number" << QRect(56, 56, 169, 17);
    QTest::newRow("time call") << "Check1"
                               << "Time Call" << QRect(225, 56, 71, 17);
    QTest::newRow("dial") << "DialButton"
                          << "&Dial" << QRect(8, 72, 49, 25);
    // Shares its left edge, width and bottom with Dial: 72 + 25 and 74 + 23 both come to 97. Only
    // one of the two is meant to be seen at creation, which stateAtCreation() checks.
    QTest::newRow("cancel, over dial") << "CancelButton"
                                       << "Cancel" << QRect(8, 74, 49, 23);
    QTest::newRow("phone number") << "Text5"
                                  << "Phone Number" << QRect(64, 72, 145, 25);
    QTest::newRow("change number") << "Command1"
                                   << "Change No." << QRect(216, 72, 73, 25);
    // The words span the timer fields below them: 104 + 185 = 289 is also where Text4 ends, at 248
    // + 41.
    QTest::newRow("timer words, 8/6/2 blanks")
        << "Label8"
        << "Days        Hours      Minutes  Seconds" << QRect(104, 120, 185, 17);
    QTest::newRow("days") << "Text1"
                          << "0" << QRect(104, 136, 41, 25);
    QTest::newRow("seconds") << "Text4"
                             << "0" << QRect(248, 136, 41, 25);
    QTest::newRow("timer start") << "Command10"
                                 << "&Start" << QRect(8, 168, 65, 25);
    QTest::newRow("timer stop") << "Command11"
                                << "S&top" << QRect(224, 168, 65, 25);
    QTest::newRow("stopwatch words, 2 leading and 20 between")
        << "Label7"
        << "  Time                    Lap Time" << QRect(136, 216, 137, 17);
    QTest::newRow("running time, two leading blanks") << "Label2"
                                                      << "  0:00:00" << QRect(120, 232, 81, 25);
    QTest::newRow("lap time, one leading blank") << "Label10"
                                                 << " 0:00:00" << QRect(208, 232, 81, 25);
    QTest::newRow("stopwatch start") << "Command2"
                                     << "St&art Stop Watch" << QRect(8, 232, 105, 25);
    QTest::newRow("alarm heading") << "Label11"
                                   << "Alarm Clock" << QRect(0, 304, 129, 25);
    QTest::newRow("alarm text, three leading blanks")
        << "Label9"
        << "   Alarm not set" << QRect(112, 336, 105, 25);
    QTest::newRow("snooze") << "Command13"
                            << "Snooze(&5)" << QRect(224, 336, 65, 25);
    // A null caption, unlike an empty one, tells controls() to skip the text comparison.
    QTest::newRow("top line") << "Line4" << QString() << QRect(0, 0, 296, 1);
    QTest::newRow("alarm band line") << "Line3" << QString() << QRect(0, 296, 296, 1);
}

void tst_MainForm::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, rect);

    QWidget *widget = control(name);
    QVERIFY(widget);
    // On the form itself, or in one of its bands; the rectangle is the form's.
    QWidget *parent = widget->parentWidget();
    // Bands may not be nested: a control is a child of the central widget or at most a grandchild.
    QVERIFY(parent == m_form.central || parent->parentWidget() == m_form.central);
    // geometry() would be relative to the band for a control inside one, so the corner is mapped
    // to the central widget first.
    QCOMPARE(QRect(widget->mapTo(m_form.central, QPoint(0, 0)), widget->size()), rect);
    // Tests for null and not for empty, so a row with "" would still be compared. The call below
    // needs its :: because the fetched column hides the function of the same name.
    if (!caption.isNull())
        QCOMPARE(::caption(widget), caption);
    // Inside the window, with room for what it shows.
    QVERIFY2(QRect(QPoint(0, 0), m_form.central->minimumSize()).contains(rect), qPrintable(name));
    // A check box wider than its rectangle would have its text cut off; Check1 has 71 pixels for
    // its box and text in the font in use.
    if (qobject_cast<QCheckBox *>(widget))
        QVERIFY2(widget->sizeHint().width() <= rect.width(),
                 qPrintable(QString::number(widget->sizeHint().width())));
}

void tst_MainForm::labelLooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QColor>("background");

    const QColor teal(0, 128, 128);
    // Taken from the palette in use, since the boxed label follows the system's window colour,
    // while teal and white are fixed.
    const QColor plain = QApplication::palette().color(QPalette::Window);
    QTest::newRow("heading") << "Label15" << 13.5 << true << true << false << teal;
    QTest::newRow("caption") << "Label8" << 8.25 << false << false << false << teal;
    QTest::newRow("boxed") << "Label1" << 9.75 << false << false << true << plain;
    QTest::newRow("display") << "Label10" << 9.75 << false << false << true << QColor(Qt::white);
    QTest::newRow("clickable display")
        << "Label9" << 9.75 << false << false << true << QColor(Qt::white);
}

void tst_MainForm::labelLooks()
{
    QFETCH(QString, name);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(bool, framed);
    QFETCH(QColor, background);

    auto *label = m_window->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().underline(), underline);
    QCOMPARE(label->frameShape() == QFrame::Box, framed);
    // A label paints its background colour only with this set, so the palette check that follows
    // would mean little without it.
    QVERIFY(label->autoFillBackground());
    // Asks the label for its own role, so the check holds whichever palette role carries the
    // colour.
    QCOMPARE(label->palette().color(label->backgroundRole()), background);

    // Rich text would collapse the runs of blanks that space out the captions.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void tst_MainForm::stateAtCreation()
{
    QCOMPARE(m_window->objectName(), "Zantorin");
    QCOMPARE(m_window->windowTitle(), "StopWatch, Timer v1.2");
    QCOMPARE(m_window->font().pointSizeF(), 9.75);
    QVERIFY(qobject_cast<ClickLabel *>(m_form.Label9));
    QVERIFY(m_form.Check1->isChecked());

    // Only the Cancel button starts hidden and disabled.
    for (QWidget *widget : m_form.central->findChildren<QWidget *>()) {
        // The expected value is the opposite of this flag: the Cancel button must give false !=
        // true, and every other widget true != false.
        const bool cancel = widget == m_form.CancelButton;
        // The window is never shown in this test, so isVisible() would be false for every widget.
        // isVisibleTo() tells whether a widget would appear once the window does.
        QVERIFY2(widget->isVisibleTo(m_window.get()) != cancel, qPrintable(widget->objectName()));
        QVERIFY2(widget->isEnabled() != cancel, qPrintable(widget->objectName()));
    }

    for (QPushButton *button : m_form.central->findChildren<QPushButton *>()) {
        // With either property set, Return on a focused button could click it.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        QCOMPARE(button->font().pointSizeF(), 8.25);
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    }

    for (LineControl *line : m_form.central->findChildren<LineControl *>()) {
        QCOMPARE(line->focusPolicy(), Qt::NoFocus);
        // The lines let mouse clicks through to whatever lies beneath them.
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

// An entry that opens a submenu goes by the object name of the menu, the same name menus() uses to
// find the popup.
static QStringList itemNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

static QStringList itemTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

void tst_MainForm::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");

    // The null menu name stands for the menu bar, which menus() reads directly and not through
    // findChild().
    QTest::newRow("menu bar") << QString() << QStringList{"File", "Cset", "helpmnu"}
                              << QStringList{"&File", "&Change Settings", "Help"};
    QTest::newRow("file") << "File" << QStringList{"exit"} << QStringList{"E&xit"};
    QTest::newRow("change settings")
        << "Cset" << QStringList{"ct", "cd", "plist", "TDisp", "dialing"}
        << QStringList{"Change &Time", "Change &Date", "Change &Phone List", "Change Title Display",
                       "Change Dia&ling"};
    QTest::newRow("title display")
        << "TDisp" << QStringList{"Ptime", "Sw", "AT", "Tmer", "title"}
        << QStringList{"&Present Time", "&Stop Watch", "&Alarm Time", "&Timer", "T&itle"};
    QTest::newRow("help") << "helpmnu" << QStringList{"abouth", "BHelp"}
                          << QStringList{"&About", "&Help"};
}

void tst_MainForm::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);

    QList<QAction *> actions;
    if (menu.isNull()) {
        actions = m_window->menuBar()->actions();
    } else {
        // The search goes to any depth, so it also reaches TDisp, which opens from within Cset.
        auto *popup = m_window->findChild<QMenu *>(menu);
        QVERIFY(popup);
        actions = popup->actions();
    }
    // Number and order count too. A separator would show up as an entry with an empty name and
    // text and fail the comparison.
    QCOMPARE(itemNames(actions), names);
    QCOMPARE(itemTexts(actions), texts);
}

void tst_MainForm::menuItemsUnmarkedWithoutShortcuts()
{
    const QList<QAction *> actions = m_window->findChildren<QAction *>();
    // Keeps the loop from passing on an empty or short list. The tables of menus_data() name 16
    // entries, submenus included.
    QCOMPARE_GE(actions.size(), 14);
    for (const QAction *action : actions) {
        QVERIFY2(!action->isChecked(), qPrintable(action->text()));
        // An access key marked by an ampersand is not a shortcut, so "&File" passes.
        QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->text()));
        QVERIFY2(action->isEnabled() && action->isVisible(), qPrintable(action->text()));
    }
    // The title options can show a mark, each on its own: no group keeps one of them set.
    for (const QAction *option : m_form.TDisp->actions()) {
        QVERIFY2(option->isCheckable(), qPrintable(option->text()));
        QCOMPARE(option->actionGroup(), nullptr);
    }
}

void tst_MainForm::initialFocus()
{
    showWindow();
    // The test sets no focus itself, so this is the field that showing the window gives it to, and
    // also the one that heads the Tab order.
    QCOMPARE(QApplication::focusWidget(), m_form.Text1);
}

void tst_MainForm::tabOrder_data()
{
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QStringList>("order");

    // These 19 names are the part both rows share. Each row ends with Text1 again, which proves
    // that the chain closes: 21 names or 20 Tabs with Cancel hidden, 22 names or 21 Tabs with it
    // shown.
    const QStringList head = {"Text1",     "Text2",    "Text3",     "Text4",     "Command10",
                              "Command6",  "Command9", "Command11", "Command2",  "Command3",
                              "Command7",  "Command4", "Command5",  "Command14", "Command12",
                              "Command13", "Text5",    "Check1",    "DialButton"};
    QTest::newRow("cancel hidden: dial goes on to change number")
        << false << head + QStringList{"Command1", "Text1"};
    QTest::newRow("cancel shown while dialing")
        << true << head + QStringList{"CancelButton", "Command1", "Text1"};
}

void tst_MainForm::tabOrder()
{
    QFETCH(bool, cancelShown);
    QFETCH(QStringList, order);

    // Tab passes over a widget that is hidden or disabled, so Cancel needs both calls. Dial stays
    // visible here, which is why it is still in the expected order.
    if (cancelShown) {
        m_form.CancelButton->setVisible(true);
        m_form.CancelButton->setEnabled(true);
    }
    showWindow();
    m_form.Text1->setFocus();

    QStringList visited = {QApplication::focusWidget()->objectName()};
    // Starts at 1 because the first field is recorded before any Tab. Each key goes to the widget
    // that has the focus by then, as it would for a user.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);
}

void tst_MainForm::keysInFieldsClickNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");

    // Three fields by three keys make nine rows. The keys are cast because the streamed type has
    // to match the int column.
    for (const char *field : {"Text1", "Text4", "Text5"}) {
        QTest::addRow("%s, Return", field) << QString::fromLatin1(field) << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", field) << QString::fromLatin1(field) << int(Qt::Key_Enter);
        QTest::addRow("%s, Escape", field) << QString::fromLatin1(field) << int(Qt::Key_Escape);
    }
}

void tst_MainForm::keysInFieldsClickNothing()
{
    QFETCH(QString, field);
    QFETCH(int, key);

    showWindow();
    const ClickSpies spies(m_form.central);

    QWidget *widget = control(field);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
    // Whatever the key posted to the event loop is handled before this.
    bool handled = false;
    // Posted events run in order, so this call runs only after anything the key posted earlier.
    // Checking at once could pass before a posted click had arrived.
    QMetaObject::invokeMethod(
        widget, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);

    QCOMPARE(spies.clicked(), QStringList());
    // A click begun by a key may still be pending when the queued call runs. Its button is held
    // down meanwhile, so this catches what the click count cannot show yet.
    QCOMPARE(spies.down(), QStringList());
}

// Both starting buttons have captions beginning with "St": the timer's "&Start" takes S, so the
// stopwatch's "St&art Stop Watch" answers to A.
void tst_MainForm::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");

    QTest::newRow("Alt+D dials") << int(Qt::Key_D) << "DialButton";
    QTest::newRow("Alt+5 snoozes") << int(Qt::Key_5) << "Command13";
    QTest::newRow("Alt+A starts the stopwatch") << int(Qt::Key_A) << "Command2";
    QTest::newRow("Alt+S starts the timer") << int(Qt::Key_S) << "Command10";
}

void tst_MainForm::accessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, button);

    showWindow();
    const ClickSpies spies(m_form.central);

    // Sent to the window and not to the button, so the access key itself has to find its target.
    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);

    // An access key presses the button as a mouse would, so the click comes a moment later.
    QTRY_COMPARE(spies.clicked(), QStringList{button});
}

void tst_MainForm::clientArea()
{
    showWindow();
    QCOMPARE(m_form.central->size(), QSize(296, 367));
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a bar 20 pixels high at
    // the top has its bottom at 19, and the client area starts at 20.
    QCOMPARE(m_form.central->y(), m_window->menuBar()->geometry().bottom() + 1);
    // A position on the screen, so both the placement of the window and the height of the menu bar
    // enter into it.
    QCOMPARE(m_form.central->mapToGlobal(QPoint(0, 0)), QPoint(217, 111));
}

void tst_MainForm::resizingMovesNothing()
{
    showWindow();
    QHash<QString, QRect> before;
    // Keyed by object name, so names must be distinct: a repeated one would overwrite the
    // rectangle stored before it.
    for (QWidget *widget : m_form.central->findChildren<QWidget *>())
        before.insert(widget->objectName(), widget->geometry());

    m_window->resize(900, 700);
    // Until the larger size has reached the central widget, the comparison below would prove
    // nothing.
    QTRY_VERIFY(m_form.central->width() > 296);

    for (QWidget *widget : m_form.central->findChildren<QWidget *>())
        QCOMPARE(widget->geometry(), before.value(widget->objectName()));
    // The teal background reaches the far corner of the larger client area.
    const QImage shot = m_form.central->grab().toImage();
    // Measured from the size of the image, which differs from the widget's when the screen's pixel
    // ratio is not 1.
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0, 128, 128));
}

void tst_MainForm::windowIconIsTheClock()
{
    const QIcon icon = m_window->windowIcon();
    for (const int size : {16, 32}) {
        // pixmap() alone could scale a larger picture down; this makes sure that the icon really
        // holds each size.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.pixmap(size, size).toImage(), appIcon().pixmap(size, size).toImage());
    }
}

using IconPicture = QIcon (*)();
// Lets a pointer to a function be stored in a test table and fetched again.
Q_DECLARE_METATYPE(IconPicture)

void tst_MainForm::icon_data()
{
    QTest::addColumn<IconPicture>("picture");
    QTest::addColumn<int>("size");
    // Colours that must occur somewhere in the picture; others are allowed as long as they are in
    // the palette of icon().
    QTest::addColumn<QList<QRgb>>("colours");
    // Points on the 16 x 16 layout grid that stay see-through.
    QTest::addColumn<QList<QPoint>>("clear");

    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb silver = qRgb(192, 192, 192);
    const QRgb yellow = qRgb(255, 255, 0);
    for (const int size : {32, 16}) {
        // One arg() fills both places, giving " 32 x 32". Three pictures in two sizes make six
        // rows.
        const QString at = QStringLiteral(" %1 x %1").arg(size);
        // A red clock with a white dial and black hands, between its feet.
        QTest::newRow(qPrintable(QStringLiteral("clock") + at))
            << IconPicture(appIcon) << size << QList<QRgb>{red, white, black}
            << QList<QPoint>{{0, 15}, {8, 15}};
        // A white telephone on a grey modem with a red light; above its handset ends.
        QTest::newRow(qPrintable(QStringLiteral("phone list") + at))
            << IconPicture(phoneListIcon) << size << QList<QRgb>{white, black, silver, red}
            << QList<QPoint>{{0, 0}, {15, 0}};
        // A yellow triangle with a black mark, clear beside its apex.
        QTest::newRow(qPrintable(QStringLiteral("warning") + at))
            << IconPicture(warningIcon) << size << QList<QRgb>{yellow, black}
            << QList<QPoint>{{0, 0}, {15, 0}, {3, 2}};
    }
}

void tst_MainForm::icon()
{
    QFETCH(IconPicture, picture);
    QFETCH(int, size);
    QFETCH(QList<QRgb>, colours);
    QFETCH(QList<QPoint>, clear);

    const QIcon icon = picture();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    // The loops and the scale below rely on this size; QIcon may hand out a smaller pixmap, or a
    // larger one on a scaled screen.
    QCOMPARE(image.size(), QSize(size, size));

    // qRgb() sets full alpha, so these entries match opaque pixels only.
    static const QList<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QSet<QRgb> used;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The colour stored in a fully transparent pixel is never seen, so it is not held
            // against the palette.
            if (qAlpha(pixel) == 0)
                continue;
            // A pixel is either clear or a pure palette colour; a half-transparent edge left by
            // smoothing fails here.
            QVERIFY2(qAlpha(pixel) == 255 && vga.contains(pixel),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(pixel, 8, 16, QLatin1Char('0'))));
            used.insert(pixel);
        }
    }
    for (const QRgb colour : colours)
        QVERIFY2(used.contains(colour), qPrintable(QString::number(colour, 16)));
    // Turns grid points into pixels: at size 32 the scale is 2 and the point (3, 2) becomes (6,
    // 4), while at 16 it stays as it is.
    const int scale = size / 16;
    for (const QPoint &point : clear)
        QCOMPARE(qAlpha(image.pixel(point * scale)), 0);
}

QTEST_MAIN(tst_MainForm)
#include "tst_mainform.moc"
