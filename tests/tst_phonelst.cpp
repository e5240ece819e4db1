/*
 * The phone list window on a main window built on fakes, with a real
 * Phone.dat in a temporary working folder: its form, the mirrored selection,
 * Add, Change, Delete, Ok, Dial, Cancel and Exit with their messages, the
 * reload on activation and the one window the main window keeps.
 */
#include "TestRig.h"

#include "dialer/Phonelst.h"
#include "dialer/PhonelstOpener.h"
#include "kit/LineControl.h"
#include "kit/ListControl.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The text as a field of a record gives it back: filled up with blanks to fieldLength, and cut
// there if it is longer.
QString padded(const QString &text)
{
    return text.leftJustified(PhoneRecord::fieldLength, u' ', true);
}

// The bytes of a whole list file. Records follow one another with nothing between them, 50 bytes
// each, so left(100) is the first two entries.
QByteArray records(const QList<std::pair<QString, QString>> &entries)
{
    QByteArray bytes;
    for (const auto &[name, number] : entries)
        bytes += PhoneRecord::encode(name, number);
    return bytes;
}

// The third number is written in another style than the rest, so a mix-up of lines or a change of
// format on the way shows.
const QList<std::pair<QString, QString>> fiveEntries = {{"Amy", "555-0001"},
                                                        {"Bob", "555-0002"},
                                                        {"Cleo", "(555) 000-0003"},
                                                        {"Dan", "555-0004"},
                                                        {"Eve", "555-0005"}};

// Selects a line as a user does. The click goes to the viewport, since that is the part of a
// scrolling list that receives the mouse, and the line has to be in view.
void clickLine(QAbstractItemView *list, int line)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(line, 0)).center());
}

// The selected line counted from 0, or -1 for none. Looking at the first index is enough, as the
// lists allow a single selection.
int selectedLine(const QAbstractItemView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The lines as the list shows them.
QStringList lines(const QAbstractItemView *list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

// Counts the openings of one file in a folder, which is how often the window reads the list.
// The folder is watched, not the file, since a delete puts a new file in the old one's place;
// closings are watched too, since the kernel merges events that repeat one another.
class OpenCounter
{
public:
    // IN_NONBLOCK is what lets take() stop: with no event left, read() fails at once instead of
    // waiting for the next one. The name is kept as file system bytes, the form in which inotify
    // reports names.
    OpenCounter(const QString &folder, const QString &name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_name(QFile::encodeName(name))
    {
        if (m_fd >= 0 &&
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE) < 0)
            m_fd = -1;
    }
    ~OpenCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would hold the same descriptor, and the second destructor would close it again.
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    // To be checked before the counts are used: without a watch take() returns 0, which looks like
    // a file that was never opened.
    bool isWatching() const { return m_fd >= 0; }
    // The openings since the last call.
    int take()
    {
        // read() fills the buffer with inotify_event structures, which the loop reads in place; a
        // plain char array might not be aligned for them.
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        // Reads until the queue is empty. The result has to be signed: the -1 for "nothing there"
        // ends the loop, and unsigned it would pass as a large size.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                // Events about the folder itself carry no name and have a length of 0, so the
                // length is tested before the name is used. Events for closings and for other
                // files are passed over.
                if ((event->mask & IN_OPEN) && event->len > 0 && m_name == event->name)
                    ++opens;
                // Events differ in size: the fixed part is followed by "len" bytes of name,
                // padding included.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int m_fd;
    QByteArray m_name;
};

// What the platform tells the program when the user turns to another application and back:
// the focus leaves every window of the program, then returns to the one it left.
void switchToAnotherApplicationAndBack(QWidget *window)
{
    // The window must have been shown before, or it has no handle to hand back as the focus window
    // below.
    QWindow *handle = window->windowHandle();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(window, &deactivate);
    // Emitting the signals runs what is connected to them but leaves Qt's own record of the focus
    // as it was. The order on the way out is window, focus, application; on the way back it is the
    // reverse.
    emit qGuiApp->focusWindowChanged(nullptr);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);

    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    emit qGuiApp->focusWindowChanged(handle);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
}

} // namespace

// The tests share m_rig, which init() builds anew and cleanup() destroys around each test and each
// row of a table. A list that a test wants to find at the opening must be written with writeList()
// before open() is called.
class tst_Phonelst : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void windowLooks();
    void menus_data();
    void menus();
    void focusStartsInNamesAndTabs();
    void enterAndEscapePressNothing_data();
    void enterAndEscapePressNothing();

    void missingFileShowsPlaceholders();
    void selectionIsMirrored_data();
    void selectionIsMirrored();
    void fourthLineIsDeletedAsRecordFour();
    void nothingSelected_data();
    void nothingSelected();

    void addAsksNumberAgainNotName();
    void addCancelled_data();
    void addCancelled();
    void changeOffersStoredFieldsAndRewrites();
    void changeCancelled_data();
    void changeCancelled();
    void changeOnPlaceholderWritesRecordOne();
    void deleteFromEmptyFile();
    void failedDeleteStopsWithoutReload();

    void okPassesTrimmedNumberAndCloses_data();
    void okPassesTrimmedNumberAndCloses();
    void placeholderReachesText5ThroughOk();
    void placeholderIsRefusedWhenDialed();
    void okWithoutNumberBoxSaysSo();
    void cancelAndExitChangeNothing_data();
    void cancelAndExitChangeNothing();

    void comingBackFromMainWindowReloads();
    void otherApplicationKeepsSelection_data();
    void otherApplicationKeepsSelection();
    void oneWindowAtATime();
    void listIsReadOncePerActivation();
    void unopenableFileSaysSoOnce();
    void longerListThanRecordNumbersReach();
    void messageNamesFolderAsItIs();

private:
    void writeList(const QByteArray &bytes);
    QByteArray readList() const;
    // Returns null if the main window or the list does not become active in time, so callers check
    // the result with QVERIFY before they use it.
    Phonelst *open();

    // The rig's own temporary working folder, where the window keeps its list.
    QString filePath(const QString &name) const
    {
        return QDir(m_rig->workDir.path()).filePath(name);
    }
    QString folder() const { return m_rig->workDir.path(); }

    // A pointer, so that the rig and the main window in it can be replaced between tests.
    std::unique_ptr<TestRig> m_rig;
};

void tst_Phonelst::init()
{
    m_rig = std::make_unique<TestRig>();
}

void tst_Phonelst::cleanup()
{
    // Runs after a failed test too, so what one test leaves in its working folder cannot reach the
    // next.
    m_rig.reset();
}

void tst_Phonelst::writeList(const QByteArray &bytes)
{
    // A failed check in this helper returns from the helper only. The test is marked as failed but
    // goes on with whatever file there is.
    QFile file(filePath(PhoneFile::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray tst_Phonelst::readList() const
{
    QFile file(filePath(PhoneFile::fileName()));
    // The text for a file that cannot be opened keeps it apart from an empty file, which several
    // tests expect.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opens the phone list from the main window's menu, as the user does.
Phonelst *tst_Phonelst::open()
{
    // The main window is active before the menu command is triggered, so that the list takes the
    // focus from it as in real use.
    m_rig->window->show();
    if (!QTest::qWaitForWindowActive(m_rig->window.get()))
        return nullptr;
    m_rig->form().plist->trigger();
    // The main window keeps the pointer; it is null when no list is open.
    Phonelst *window = m_rig->window->phoneList().window();
    if (!window || !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

// The places are relative to the area below the menu bar. The buttons are 49 wide and stand 56
// apart in two groups of three, from 8 and from 184. List1 covers the columns 8 to 176 and List2
// starts at 176, so their borders share a column, where the line stands as well.
void tst_Phonelst::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("name label") << "Label1"
                                << "Name" << QRect(56, 0, 57, 17);
    QTest::newRow("names") << "List1" << QString() << QRect(8, 16, 169, 147);
    QTest::newRow("add") << "Command4"
                         << "&Add" << QRect(8, 168, 49, 25);
    QTest::newRow("delete") << "Command5"
                            << "&Delete" << QRect(64, 168, 49, 25);
    QTest::newRow("change") << "Command6"
                            << "Cha&nge" << QRect(120, 168, 49, 25);
    QTest::newRow("dial") << "DialButton"
                          << "&Dial" << QRect(184, 168, 49, 25);
    QTest::newRow("ok") << "Command1"
                        << "&Ok" << QRect(240, 168, 49, 25);
    QTest::newRow("cancel") << "Command2"
                            << "&Cancel" << QRect(296, 168, 49, 25);
    QTest::newRow("numbers") << "List2" << QString() << QRect(176, 16, 169, 147);
    QTest::newRow("number label") << "Label2"
                                  << "Phone Number" << QRect(208, 0, 121, 17);
    // 200 high in an area of 199, so the line reaches past the lower edge and leaves no gap there.
    QTest::newRow("line down the left edge of the numbers")
        << "Line1" << QString() << QRect(176, 0, 1, 200);
}

void tst_Phonelst::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, rect);
    Phonelst *window = open();
    QVERIFY(window);
    // The names in the table are object names, looked up below the central widget, so a control
    // placed elsewhere in the window would not be found.
    QWidget *widget = window->form().central->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // The caption is compared for labels and buttons; the lists have a null one in the table and
    // are checked for their selection mode instead.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->font().pointSizeF(), 12.0);
        QCOMPARE(label->font().weight(), QFont::Normal);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), caption);
    } else if (auto *list = qobject_cast<ListControl *>(widget)) {
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    }
}

void tst_Phonelst::windowLooks()
{
    Phonelst *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Phone Number List"));
    QVERIFY(!window->windowIcon().isNull());
    QWidget *central = window->form().central;
    QCOMPARE(central->size(), QSize(351, 199));
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to get to the first row
    // below the menu bar.
    QCOMPARE(central->y(), window->menuBar()->geometry().bottom() + 1);
    // The place on the screen is checked for the area with the controls, not for the window around
    // it.
    QCOMPARE(central->mapToGlobal(QPoint(0, 0)), QPoint(196, 143));
    // The light blue behind the controls and behind the labels' captions.
    const QImage shot = central->grab().toImage();
    const QColor lightBlue(192, 192, 255);
    // Three samples: a corner free of controls, the very last pixel of the 351 by 199 area, and a
    // point near the lower right corner of Label2, which covers the columns 208 to 328 and the
    // rows 0 to 16. The third shows that the label paints no background of another colour.
    QCOMPARE(shot.pixelColor(2, 2), lightBlue);
    QCOMPARE(shot.pixelColor(350, 198), lightBlue);
    QCOMPARE(shot.pixelColor(327, 15), lightBlue);
    // A window beside the main one: it never keeps the program running by itself.
    QVERIFY(!window->isModal());
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
}

// A null menu name stands for the menu bar itself; the other names are those of the menus under
// it.
void tst_Phonelst::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("menu bar") << QString() << QStringList{"filemnu", "Makechange", "helpmnu"}
                              << QStringList{"&File", "Change &List", "&Help"};
    QTest::newRow("file") << "filemnu" << QStringList{"exitmnu"} << QStringList{"E&xit"};
    QTest::newRow("change list") << "Makechange" << QStringList{"ad", "de", "chnge"}
                                 << QStringList{"&Add Name and Number", "&Delete Name and Number",
                                                "&Change Name and/or Number"};
}

void tst_Phonelst::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    Phonelst *window = open();
    QVERIFY(window);
    QList<QAction *> actions;
    if (menu.isNull()) {
        actions = window->menuBar()->actions();
        // "&Help" is a command of its own, with no menu under it.
        QCOMPARE(window->form().helpmnu->menu(), nullptr);
    } else {
        // Searched from the window and not the menu bar, as a QMenu may have either as its parent.
        auto *popup = window->findChild<QMenu *>(menu);
        QVERIFY(popup);
        actions = popup->actions();
    }
    QStringList actualNames;
    QStringList actualTexts;
    for (const QAction *action : actions) {
        const QMenu *sub = action->menu();
        // For an entry that opens a menu the name is taken from the menu, for a plain command from
        // the action. The row of the menu bar has both: "filemnu" and "Makechange" are menus,
        // "helpmnu" is an action.
        actualNames << (sub ? sub->objectName() : action->objectName());
        actualTexts << action->text();
    }
    QCOMPARE(actualNames, names);
    QCOMPARE(actualTexts, texts);
}

void tst_Phonelst::focusStartsInNamesAndTabs()
{
    Phonelst *window = open();
    QVERIFY(window);
    QCOMPARE(QApplication::focusWidget(), window->form().List1);
    const QStringList order = {"List1",      "Command4", "Command5", "Command6",
                               "DialButton", "Command1", "Command2", "List2"};
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // One step more than the list is long: eight presses from List1 give nine names, the ninth
    // being List1 again.
    for (qsizetype i = 1; i <= order.size(); ++i) {
        // The key goes to whichever widget has the focus by now, so each press starts where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // Round the window and back to the names.
    QCOMPARE(visited, order + QStringList{"List1"});
}

void tst_Phonelst::enterAndEscapePressNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Both lists and two of the buttons, with three keys each: twelve rows. A button with the
    // focus is included because a default or auto-default button is what Return would press in a
    // dialog.
    for (const char *focus : {"List1", "List2", "Command4", "Command1"}) {
        QTest::addRow("%s, Return", focus) << QString::fromLatin1(focus) << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", focus) << QString::fromLatin1(focus) << int(Qt::Key_Enter);
        QTest::addRow("%s, Escape", focus) << QString::fromLatin1(focus) << int(Qt::Key_Escape);
    }
}

void tst_Phonelst::enterAndEscapePressNothing()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    writeList(records(fiveEntries));
    Phonelst *window = open();
    QVERIFY(window);
    // With a line selected, an Ok pressed by mistake would put "555-0002" in the main window and
    // close the list. With none it would merely open a box.
    clickLine(window->form().List1, 1);
    // QSignalSpy cannot be copied, which a QList asks of its elements, so the list holds shared
    // pointers.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        spies << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);

    QWidget *widget = window->findChild<QWidget *>(focus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
    // Lets anything the key has put in the event queue happen before the checks.
    QCoreApplication::processEvents();

    for (const auto &spy : spies)
        QCOMPARE(spy->size(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(m_rig->dialogs.shown.size(), 0);
    // A spy would miss an Ok carried out without a click of its button; the empty number box shows
    // that none was.
    QCOMPARE(m_rig->form().Text5->text(), QString());
}

void tst_Phonelst::missingFileShowsPlaceholders()
{
    Phonelst *window = open();
    QVERIFY(window);
    QCOMPARE(lines(window->form().List1), QStringList{"No Names"});
    QCOMPARE(lines(window->form().List2), QStringList{"No Numbers"});
    // Opening the list creates the missing file, and creates it empty: the placeholder lines are
    // never written to it.
    QVERIFY(QFile::exists(filePath(PhoneFile::fileName())));
    QCOMPARE(readList(), QByteArray());
    // The lists start without a selection.
    QCOMPARE(selectedLine(window->form().List1), -1);
    QCOMPARE(selectedLine(window->form().List2), -1);
}

void tst_Phonelst::selectionIsMirrored_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("names to numbers") << "List1"
                                      << "List2";
    QTest::newRow("numbers to names") << "List2"
                                      << "List1";
}

// Runs in both directions, since either list can be the one the user clicks.
void tst_Phonelst::selectionIsMirrored()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    writeList(records(fiveEntries));
    Phonelst *window = open();
    QVERIFY(window);
    auto *source = window->findChild<ListControl *>(from);
    auto *mirror = window->findChild<ListControl *>(to);

    // Lines count from 0, so this is the fourth entry.
    clickLine(source, 3);
    QCOMPARE(selectedLine(source), 3);
    QCOMPARE(selectedLine(mirror), 3);
    // The keyboard moves both as well.
    QTest::keyClick(source, Qt::Key_Up);
    QCOMPARE(selectedLine(source), 2);
    QCOMPARE(selectedLine(mirror), 2);
    // Clicking the line already selected changes nothing.
    QSignalSpy changes(mirror, &ListControl::itemSelectionChanged);
    // The spy is on the other list: mirroring a selection that is already there must not set it
    // again.
    clickLine(source, 2);
    QCOMPARE(changes.size(), 0);
}

void tst_Phonelst::fourthLineIsDeletedAsRecordFour()
{
    writeList(records(fiveEntries));
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List2, 3);
    // The click was in the numbers, the text is read from the names: the mirrored line has to be
    // selected in fact, not just drawn so.
    QCOMPARE(window->form().List1->selectedText(), padded("Dan"));
    window->form().Command5->click();

    // removeAt(3) takes out the fourth entry, so the file must hold records 1, 2, 3 and 5 in their
    // old order. A count from 0 mixed up with one from 1 would remove "Cleo" or "Eve" instead.
    QList<std::pair<QString, QString>> kept = fiveEntries;
    kept.removeAt(3);
    QCOMPARE(readList(), records(kept));
    QCOMPARE(m_rig->dialogs.shown.size(), 0);
    // The shorter list is written to a second file first; nothing of it may stay behind once it
    // has taken the place of the old one.
    QVERIFY(!QFile::exists(filePath(PhoneFile::tempFileName())));
    QCOMPARE(lines(window->form().List1),
             (QStringList{padded("Amy"), padded("Bob"), padded("Cleo"), padded("Eve")}));
    // The lists were loaded again, and loading leaves them without a selection.
    QCOMPARE(selectedLine(window->form().List1), -1);
}

// Ok and Dial each have a text of their own, under the program's title; Change and Delete share
// one, whether they come from the button or the menu.
void tst_Phonelst::nothingSelected_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ok") << "Command1"
                        << "No selected phone number, try again or push Cancel to exit!"
                        << "ZANTORIN";
    QTest::newRow("Dial") << "DialButton"
                          << "No phone number, try again!"
                          << "ZANTORIN";
    QTest::newRow("Change button") << "Command6"
                                   << "No record selected"
                                   << "No record!";
    QTest::newRow("Change menu item") << "chnge"
                                      << "No record selected"
                                      << "No record!";
    QTest::newRow("Delete button") << "Command5"
                                   << "No record selected"
                                   << "No record!";
    QTest::newRow("Delete menu item") << "de"
                                      << "No record selected"
                                      << "No record!";
}

void tst_Phonelst::nothingSelected()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, title);
    const QByteArray list = records(fiveEntries);
    writeList(list);
    Phonelst *window = open();
    QVERIFY(window);
    // The names in the table belong to buttons or to menu items; what is not found as a button is
    // triggered as an action.
    if (auto *button = window->findChild<QPushButton *>(command))
        button->click();
    else
        window->findChild<QAction *>(command)->trigger();

    // Exactly one box: the command has to stop after it, without asking for a name or touching the
    // file.
    QCOMPARE(m_rig->dialogs.shown.size(), 1);
    QCOMPARE(m_rig->dialogs.shown[0].kind, FakeDialogs::Shown::Message);
    QCOMPARE(m_rig->dialogs.shown[0].text, text);
    QCOMPARE(m_rig->dialogs.shown[0].style, int(MbOk));
    QCOMPARE(m_rig->dialogs.shown[0].title, title);
    QVERIFY(window->isVisible());
    QCOMPARE(readList(), list);
    QCOMPARE(m_rig->form().Text5->text(), QString());
}

void tst_Phonelst::addAsksNumberAgainNotName()
{
    // Two whole records, so the new one has to come third.
    writeList(records(fiveEntries).left(2 * PhoneRecord::recordLength));
    Phonelst *window = open();
    QVERIFY(window);
    // One name and three numbers. "555.1234" is refused for its period and "+1 555" for its plus
    // sign, and each time the number alone is asked for again: six boxes in all, four for input
    // and two messages.
    m_rig->dialogs.inputAnswers = {"Zoë Müller", "555.1234", "+1 555", "555-1234"};
    window->form().Command4->click();

    const QList<FakeDialogs::Shown> &shown = m_rig->dialogs.shown;
    QStringList asked;
    for (const FakeDialogs::Shown &box : shown) {
        asked << box.text;
        QCOMPARE(box.title, QStringLiteral("ZANTORIN"));
        if (box.kind == FakeDialogs::Shown::Input)
            QCOMPARE(box.defaultText, QString());
    }
    QCOMPARE(asked, (QStringList{"Enter New Name", "Enter New Number",
                                 "Not a valid phone number, try again!", "Enter New Number",
                                 "Not a valid phone number, try again!", "Enter New Number"}));
    // The first 100 bytes are the two old records unchanged; the new one follows them.
    QCOMPARE(readList(), records(fiveEntries).left(100) +
                             PhoneRecord::encode(QStringLiteral("Zoë Müller"), "555-1234"));
    // The name with its accented letters comes back from the file as it was typed, so encoding and
    // decoding fit together.
    QCOMPARE(lines(window->form().List1).last(), padded("Zoë Müller"));
    QCOMPARE(lines(window->form().List2).last(), padded("555-1234"));
}

// An empty answer is what an input box gives when the user cancels or types nothing; both end the
// command.
void tst_Phonelst::addCancelled_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QStringList{""} << "No Name, Add Name and Number Cancelled";
    QTest::newRow("no number") << QStringList{"Amy", ""}
                               << "No Number, Add Name and Number Cancelled";
    // The number may be given up after a refusal too: "555#" brings the message and a second
    // question, and the empty answer to that ends it.
    QTest::newRow("no number after a refused one")
        << QStringList{"Amy", "555#", ""} << "No Number, Add Name and Number Cancelled";
}

void tst_Phonelst::addCancelled()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    Phonelst *window = open();
    QVERIFY(window);
    m_rig->dialogs.inputAnswers = answers;
    window->form().ad->trigger();
    // The last message and not the sole one: in the third row the refusal of "555#" comes before
    // it.
    QCOMPARE(m_rig->dialogs.messageTexts().last(), message);
    // The file is there, since opening the window made it, but no half record was put in it.
    QCOMPARE(readList(), QByteArray());
    QCOMPARE(lines(window->form().List1), QStringList{"No Names"});
}

void tst_Phonelst::changeOffersStoredFieldsAndRewrites()
{
    writeList(records(fiveEntries));
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 2);
    // The period at the end makes the first number invalid; the second differs from it in nothing
    // else.
    m_rig->dialogs.inputAnswers = {"Cleo Changed", "555 0003.", "555 0003"};
    window->form().Command6->click();

    const QList<FakeDialogs::Shown> &shown = m_rig->dialogs.shown;
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].text, QStringLiteral("Enter New Name"));
    QCOMPARE(shown[0].title, QStringLiteral("New Number"));
    // The stored field is offered as it is, with the blanks that fill it up, and not trimmed.
    QCOMPARE(shown[0].defaultText, padded("Cleo"));
    QCOMPARE(shown[1].text, QStringLiteral("Enter New Number"));
    QCOMPARE(shown[1].title, QStringLiteral("New Number"));
    QCOMPARE(shown[1].defaultText, padded("(555) 000-0003"));
    QCOMPARE(shown[2].text, QStringLiteral("Not a valid phone number, try again!"));
    QCOMPARE(shown[2].title, QStringLiteral("ZANTORIN"));
    // Asked again with the same default.
    QCOMPARE(shown[3].text, QStringLiteral("Enter New Number"));
    QCOMPARE(shown[3].defaultText, padded("(555) 000-0003"));

    QList<std::pair<QString, QString>> changed = fiveEntries;
    // Index 2 is record 3, the line that was clicked; the records around it must come out byte for
    // byte as before.
    changed[2] = {"Cleo Changed", "555 0003"};
    QCOMPARE(readList(), records(changed));
    QCOMPARE(lines(window->form().List1).at(2), padded("Cleo Changed"));
    QCOMPARE(selectedLine(window->form().List1), -1);
}

// Both texts are what the program says, also the first one, which speaks of Add although a change
// was cancelled.
void tst_Phonelst::changeCancelled_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QStringList{""} << "No Name, Add Name and Number Cancelled";
    QTest::newRow("no number") << QStringList{"Bob", ""}
                               << "No Number, Change Name and Number Cancelled";
}

void tst_Phonelst::changeCancelled()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    const QByteArray list = records(fiveEntries);
    writeList(list);
    Phonelst *window = open();
    QVERIFY(window);
    // Selected in the numbers this time; Change needs a line in either list.
    clickLine(window->form().List2, 1);
    m_rig->dialogs.inputAnswers = answers;
    window->form().chnge->trigger();
    QCOMPARE(m_rig->dialogs.messageTexts(), QStringList{message});
    QCOMPARE(m_rig->dialogs.shown.last().title, QStringLiteral("ZANTORIN"));
    // Both questions come before the file is written, so giving up at either leaves the old record
    // whole.
    QCOMPARE(readList(), list);
}

// A placeholder line stands for record 1; there is none to read, so nothing is offered.
void tst_Phonelst::changeOnPlaceholderWritesRecordOne()
{
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 0);
    m_rig->dialogs.inputAnswers = {"Amy", "555-0001"};
    window->form().Command6->click();
    QCOMPARE(m_rig->dialogs.shown[0].defaultText, QString());
    QCOMPARE(m_rig->dialogs.shown[1].defaultText, QString());
    // Exactly one record: the change has written record 1 to a file that was empty.
    QCOMPARE(readList(), records({{"Amy", "555-0001"}}));
    QCOMPARE(lines(window->form().List1), QStringList{padded("Amy")});
}

void tst_Phonelst::deleteFromEmptyFile()
{
    // 15 bytes, less than the 50 of a record, so the file counts as holding none and the
    // placeholders are shown.
    writeList("a broken record");
    Phonelst *window = open();
    QVERIFY(window);
    // Without this click the command would stop earlier, with "No record selected".
    clickLine(window->form().List1, 0);
    window->form().de->trigger();
    QCOMPARE(m_rig->dialogs.shown.size(), 1);
    QCOMPARE(m_rig->dialogs.shown[0].text, QStringLiteral("No records yet"));
    QCOMPARE(m_rig->dialogs.shown[0].title, QStringLiteral("No records!"));
    // The bytes of the incomplete record are kept, and the lists loaded again.
    QCOMPARE(readList(), QByteArray("a broken record"));
    QCOMPARE(lines(window->form().List2), QStringList{"No Numbers"});
    QCOMPARE(selectedLine(window->form().List1), -1);
}

void tst_Phonelst::failedDeleteStopsWithoutReload()
{
    const QByteArray list = records(fiveEntries);
    writeList(list);
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 1);
    // The disk fills up while the new list is written.
    m_rig->files.failWriteAfter(0);
    window->form().Command5->click();
    QCOMPARE(m_rig->dialogs.messageTexts(), QStringList{"No Phone Number Selected!"});
    QCOMPARE(m_rig->dialogs.shown[0].title, QStringLiteral("No Number Selected"));
    // The old list is not touched until the new one is complete, so a failure on the way loses
    // nothing.
    QCOMPARE(readList(), list);
    // Not loaded again: the selection stands.
    QCOMPARE(selectedLine(window->form().List1), 1);
    QCOMPARE(selectedLine(window->form().List2), 1);
}

void tst_Phonelst::okPassesTrimmedNumberAndCloses_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Ok") << "Command1";
    QTest::newRow("Dial") << "DialButton";
}

void tst_Phonelst::okPassesTrimmedNumberAndCloses()
{
    QFETCH(QString, command);
    // The number is stored with two blanks before it and filled up with blanks after it; both have
    // to go on the way to the number box.
    writeList(records({{"Amy", "  555-1234"}}));
    // Should the dial go out, the modem answers it at once.
    m_rig->serial.onOutput = [this](const QByteArray &bytes) {
        // Answers the command that dials and nothing else, so what is sent afterwards to hang up
        // gets no "OK" of its own.
        if (bytes.startsWith("ATDT"))
            m_rig->serial.pending = {"OK\r\n"};
    };
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 0);
    window->findChild<QPushButton *>(command)->click();
    // The number is there when the click returns, while the window goes later, through the event
    // loop; hence the plain check here and the waiting one below.
    QCOMPARE(m_rig->form().Text5->text(), QStringLiteral("555-1234"));
    QTRY_VERIFY(!m_rig->window->phoneList().window());
}

void tst_Phonelst::placeholderReachesText5ThroughOk()
{
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List2, 0);
    window->form().Command1->click();
    // Ok does not check what it passes on; the dial does, and so the placeholder gets this far.
    QCOMPARE(m_rig->form().Text5->text(), QStringLiteral("No Numbers"));
    QCOMPARE(m_rig->dialogs.shown.size(), 0);
    QTRY_VERIFY(!m_rig->window->phoneList().window());

    // Dialing it from the main window is refused by the number check.
    m_rig->form().DialButton->click();
    // Refused before a single byte is sent.
    QCOMPARE(m_rig->serial.sent, QByteArray());
    QCOMPARE(m_rig->dialogs.messageTexts(), QStringList{"Not a valid phone number, try again!"});
}

void tst_Phonelst::placeholderIsRefusedWhenDialed()
{
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 0);
    window->form().DialButton->click();
    QCOMPARE(m_rig->form().Text5->text(), QStringLiteral("No Numbers"));
    // Hidden at once but not yet deleted: the pointer is still good here.
    QVERIFY(!window->isVisible());
    // The dial, which refuses the number, comes once the window is gone.
    QTRY_COMPARE(m_rig->dialogs.messageTexts(),
                 QStringList{"Not a valid phone number, try again!"});
    // When the message appears the window is already gone, so a dial never runs with the list
    // still open.
    QVERIFY(!m_rig->window->phoneList().window());
    QCOMPARE(m_rig->serial.opens, 0);
    QCOMPARE(m_rig->serial.sent, QByteArray());
}

void tst_Phonelst::okWithoutNumberBoxSaysSo()
{
    writeList(records(fiveEntries));
    // Owned by a pointer so that the box can be destroyed while the list window is still there.
    auto text5 = std::make_unique<QLineEdit>();
    // Built directly and not through the main window, whose own number box could not be taken
    // away.
    Phonelst window(m_rig->dialogs, m_rig->files, {text5.get()}, m_rig->window->dialer(),
                    m_rig->window->helpMessages(), folder());
    window.show();
    clickLine(window.form().List1, 0);
    // From here on the window's reference to the box leads nowhere, and Ok has to notice that
    // instead of writing to it.
    text5.reset();
    window.form().Command1->click();
    QCOMPARE(m_rig->dialogs.messageTexts(), QStringList{"No Phone Numbers!"});
    QCOMPARE(m_rig->dialogs.shown[0].title, QStringLiteral("No Numbers"));
    // Unlike after a number that was passed on, the window stays open.
    QVERIFY(window.isVisible());
}

void tst_Phonelst::cancelAndExitChangeNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Cancel") << "Command2";
    QTest::newRow("Exit") << "exitmnu";
}

void tst_Phonelst::cancelAndExitChangeNothing()
{
    QFETCH(QString, command);
    const QByteArray list = records(fiveEntries);
    writeList(list);
    // Differs from the number of the selected line, "555-0005", so a number passed on by mistake
    // would show.
    m_rig->form().Text5->setText(QStringLiteral("555-9876"));
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 4);
    if (auto *button = window->findChild<QPushButton *>(command))
        button->click();
    else
        window->findChild<QAction *>(command)->trigger();
    // Closing hides the window at once; the main window forgets it a little later, when it is
    // deleted.
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!m_rig->window->phoneList().window());
    QCOMPARE(m_rig->form().Text5->text(), QStringLiteral("555-9876"));
    QCOMPARE(readList(), list);
    QCOMPARE(m_rig->dialogs.shown.size(), 0);
}

void tst_Phonelst::comingBackFromMainWindowReloads()
{
    // 150 bytes are three records; the file is given five while the list is in the background.
    writeList(records(fiveEntries).left(150));
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 1);

    m_rig->window->activateWindow();
    // The main window must have become active for certain, as it is the return from there that
    // brings the reload.
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    // Changed behind the window's back meanwhile.
    writeList(records(fiveEntries));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    QCOMPARE(window->form().List1->count(), 5);
    // After a reload the second line may be another record, so the old selection is dropped and
    // not carried over.
    QCOMPARE(selectedLine(window->form().List1), -1);
    // Shows that the selection is gone for the commands as well: a remembered record number would
    // delete an entry here.
    window->form().Command5->click();
    QCOMPARE(m_rig->dialogs.messageTexts(), QStringList{"No record selected"});
    QCOMPARE(readList(), records(fiveEntries));
}

void tst_Phonelst::otherApplicationKeepsSelection_data()
{
    QTest::addColumn<bool>("leftFromMainWindow");
    QTest::newRow("left from the list") << false;
    // The trip to the main window ended in the other application, so the list is not coming
    // back from the main window.
    QTest::newRow("left from the main window, back to the list") << true;
}

// Guards the other side of the reload: the user's line must survive a look at another program, or
// the next command would find nothing selected.
void tst_Phonelst::otherApplicationKeepsSelection()
{
    QFETCH(bool, leftFromMainWindow);
    writeList(records(fiveEntries));
    Phonelst *window = open();
    QVERIFY(window);
    clickLine(window->form().List1, 3);

    if (leftFromMainWindow) {
        m_rig->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
        // Stands for leaving to another application while the main window is active. Without these
        // three signals the return below would count as coming from the main window, and the
        // selection would be cleared.
        emit qGuiApp->focusWindowChanged(nullptr);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    } else {
        switchToAnotherApplicationAndBack(window);
    }
    // A reload put in the event queue would happen here and be caught by the next two checks.
    QCoreApplication::processEvents();
    QCOMPARE(selectedLine(window->form().List1), 3);
    QCOMPARE(selectedLine(window->form().List2), 3);

    // The kept selection still stands for record 4, and that is the one deleted.
    window->form().Command5->click();
    QList<std::pair<QString, QString>> kept = fiveEntries;
    kept.removeAt(3);
    QCOMPARE(readList(), records(kept));
}

void tst_Phonelst::oneWindowAtATime()
{
    writeList(records(fiveEntries).left(50));
    Phonelst *first = open();
    QVERIFY(first);
    clickLine(first->form().List1, 0);

    // Opening it again, from the menu or the button, brings the same window to the front.
    m_rig->form().Command1->click();
    // Compares the pointers: the window that is open is used again, not closed and replaced by one
    // like it.
    QCOMPARE(m_rig->window->phoneList().window(), first);
    m_rig->form().plist->trigger();
    QCOMPARE(m_rig->window->phoneList().window(), first);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts the windows the program really has, in case a second one was made that the main
    // window does not know of.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<Phonelst *>(w); }),
             1);

    // A QPointer turns null when the object is deleted, so the test can wait for the end of the
    // window without touching a dead pointer.
    const QPointer<Phonelst> closed = first;
    first->form().Command2->click();
    QTRY_VERIFY(!closed);

    // A new window loads the list as it is now.
    writeList(records(fiveEntries).left(100));
    m_rig->form().Command1->click();
    Phonelst *second = m_rig->window->phoneList().window();
    QVERIFY(second);
    QVERIFY(QTest::qWaitForWindowActive(second));
    // Two records by now, where the first window had one: nothing is kept from the window before.
    QCOMPARE(second->form().List1->count(), 2);
}

// Opened from the menu, as a click does: the menu closing hands the focus back to the main
// window for a moment before the new window takes it. One reading for the opening, and one
// for each return from the main window.
void tst_Phonelst::listIsReadOncePerActivation()
{
    writeList(records(fiveEntries));
    // Made after the list is written, or the opening by writeList() itself would be counted.
    OpenCounter opens(folder(), PhoneFile::fileName());
    QVERIFY(opens.isWatching());
    m_rig->window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    m_rig->form().plist->trigger();
    // The moment when the closing menu gives the focus back, sent by hand since trigger() opens no
    // menu. Taken for a real return from the main window, it would cost a second reading.
    emit qGuiApp->focusWindowChanged(m_rig->window->windowHandle());
    Phonelst *window = m_rig->window->phoneList().window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A reading put off to the event loop has to happen before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(opens.take(), 1);
    QCOMPARE(lines(window->form().List1).size(), 5);

    m_rig->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Counted from the last call of take(), so this is the return alone and not the sum of both
    // readings.
    QCOMPARE(opens.take(), 1);
}

void tst_Phonelst::unopenableFileSaysSoOnce()
{
    // A folder in the place of the file: the name exists, but it can be opened neither for reading
    // nor for writing as a file.
    QVERIFY(QDir(folder()).mkdir(PhoneFile::fileName()));
    Phonelst *window = open();
    QVERIFY(window);
    QCOMPARE(lines(window->form().List1), QStringList{"No Names"});
    QCOMPARE(lines(window->form().List2), QStringList{"No Numbers"});
    // The message is waited for, as it may come only after the window has opened.
    QTRY_COMPARE(m_rig->dialogs.messageCount(), 1);
    QVERIFY(m_rig->dialogs.shown[0].text.contains(filePath(PhoneFile::fileName())));

    // Reloads do not repeat it; a write that fails says so.
    m_rig->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    m_rig->dialogs.inputAnswers = {"Amy", "555-0001"};
    window->form().Command4->click();
    QCoreApplication::processEvents();
    // One for the opening and one for the failed Add. The reload between them met the same folder
    // and added none.
    QCOMPARE(m_rig->dialogs.messageCount(), 2);
    QVERIFY(m_rig->dialogs.messageTexts().last().contains(QStringLiteral("could not be saved")));
    QVERIFY(QFileInfo(filePath(PhoneFile::fileName())).isDir());
}

// Record numbers stop at 32767: the rest of a longer file is kept but not listed, and the
// list takes no further record.
void tst_Phonelst::longerListThanRecordNumbersReach()
{
    const QByteArray one = PhoneRecord::encode(QStringLiteral("Same"), QStringLiteral("1"));
    // 32769 records, two more than can be numbered.
    const QByteArray list = one.repeated(PhoneRecord::maxRecords + 2);
    writeList(list);
    Phonelst *window = open();
    QVERIFY(window);
    // Filled to the limit exactly, with the last two left out.
    QCOMPARE(window->form().List1->count(), PhoneRecord::maxRecords);
    QTRY_COMPARE(m_rig->dialogs.messageCount(), 1);
    QVERIFY(m_rig->dialogs.shown[0].text.contains(QStringLiteral("holds 32769 records")));

    window->form().Command4->click();
    QCOMPARE(m_rig->dialogs.shown.size(), 2);
    // The refusal comes at once, before a name is asked for: no input box, and no typing that
    // would be lost.
    QCOMPARE(m_rig->dialogs.shown[1].kind, FakeDialogs::Shown::Message);
    QVERIFY(m_rig->dialogs.shown[1].text.contains(QStringLiteral("full")));
    // The two records that are not listed are still in the file.
    QCOMPARE(readList(), list);
}

// A folder whose name looks like a placeholder is named as it is.
void tst_Phonelst::messageNamesFolderAsItIs()
{
    // QString::arg() replaces the lowest numbered "%" mark it finds. If the path were put in by
    // one call and a number by the next, the "%2" in the folder's name would be taken for a place
    // to fill.
    const QString odd = QDir(folder()).filePath(QStringLiteral("a%2b"));
    QVERIFY(QDir().mkpath(odd));
    QFile file(QDir(odd).filePath(PhoneFile::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One record over the limit is enough to bring the message that names the file.
    file.write(PhoneRecord::encode(QStringLiteral("Same"), QStringLiteral("1"))
                   .repeated(PhoneRecord::maxRecords + 1));
    // Closed before the window is built, so that the window reads the whole file and not what has
    // left the buffer so far.
    file.close();
    QLineEdit text5;
    Phonelst window(m_rig->dialogs, m_rig->files, {&text5}, m_rig->window->dialer(),
                    m_rig->window->helpMessages(), odd);
    // The window is never shown in this test; the list is read when it is built, and the message
    // follows from the event loop.
    QTRY_COMPARE(m_rig->dialogs.messageCount(), 1);
    QCOMPARE(m_rig->dialogs.messageTexts().first(),
             QStringLiteral("The phone list %1 holds 32768 records; the first 32767 are shown. "
                            "The others are kept.")
                 .arg(file.fileName()));
}

// QTEST_MAIN makes the QApplication that the windows need, then runs the tests in the order of
// their declaration.
QTEST_MAIN(tst_Phonelst)
#include "tst_phonelst.moc"
