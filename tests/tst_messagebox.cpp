/*
 * The Qt message box and input box, driven the way a user drives them: each
 * test asks a question through QtDialogService and answers it from a timer
 * that finds the modal dialog and presses keys or clicks buttons on it. The
 * handlers rely on these answers (a Yes/No quit question must not be answered
 * by Esc), so the real widgets are tested here; everywhere else FakeDialogs
 * stands in for them.
 */
#include "TestSuite.h"

#include "platform/qt/QtDialogService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs an action on the modal dialog once the code under test has shown it, from
// inside the dialog's own event loop. Should the action fail to end the dialog, the
// watchdog hides it after five seconds, so a broken dialog fails the test instead of
// hanging it.
class ModalDriver
{
public:
    // Create the driver just before the call that blocks. Both timers fire from whatever event
    // loop runs next, which is the one the dialog starts for itself. The lambdas capture this, so
    // the driver must stay in place and outlive that call.
    explicit ModalDriver(std::function<void(QWidget *)> action)
        : m_action(std::move(action))
    {
        // The dialog does not exist yet when the driver is built, so a repeating timer looks for
        // it every 10 ms instead of firing once and perhaps too early.
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // Active, so that keys reach the focus widget as they would from the keyboard.
            QWidget *modal = QApplication::activeModalWidget();
            // A tick that finds no modal widget, or one not yet visible and active, does nothing
            // and leaves the next tick to try again.
            if (!modal || !modal->isVisible() || !modal->isActiveWindow())
                return;
            // Stopped before the action runs, because an action may spin the event loop itself, as
            // answers() does with processEvents(). A further tick there would run the action a
            // second time.
            m_poll.stop();
            m_acted = true;
            m_action(modal);
        });
        m_poll.start();

        // The five seconds count from construction, not from the moment the dialog appears, so a
        // box that never becomes active is covered too.
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(5000);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            m_timedOut = true;
            // A loop, because hiding the top modal widget can leave another one beneath it as the
            // active one, as in boxOwner() with its dialog already open.
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->hide();
        });
        m_watchdog.start();
    }

    // Stays false when the call under test returned without the poll having found an active modal
    // dialog. Tests check it along with timedOut(), since either one alone would let a missing or
    // a stuck box pass.
    bool acted() const { return m_acted; }
    bool timedOut() const { return m_timedOut; }

private:
    std::function<void(QWidget *)> m_action;
    QTimer m_poll;
    QTimer m_watchdog;
    bool m_acted = false;
    bool m_timedOut = false;
};

// CloseBox goes through the native window's event and CloseCall through QWidget::close(). They
// enter the dialog by different paths, so each gets its own rows in the answer tables.
enum class Gesture { Enter, Escape, CloseBox, CloseCall, Click };

// Keys go to the focused child, as real ones would. A key that child does not use travels up to
// the dialog, which is how Esc pressed in an edit field still closes the box.
QWidget *keyTarget(QWidget *dialog)
{
    QWidget *focus = dialog->focusWidget();
    return focus ? focus : dialog;
}

// Sends one gesture and returns without checking its effect. buttonName matters for Gesture::Click
// alone.
void perform(QWidget *dialog, Gesture gesture, const QString &buttonName = {})
{
    switch (gesture) {
    case Gesture::Enter:
        QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
        break;
    case Gesture::Escape:
        QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
        break;
    case Gesture::CloseBox: {
        // What the window system sends when the user clicks the close box.
        QCloseEvent event;
        // windowHandle() is null until the widget has a native window, so the dialog must have
        // been shown; ModalDriver waits for that. sendEvent() delivers before it returns, so an
        // event on the stack is enough.
        QCoreApplication::sendEvent(dialog->windowHandle(), &event);
        break;
    }
    case Gesture::CloseCall:
        dialog->close();
        break;
    case Gesture::Click:
        // If no button has that name, nothing is clicked and the dialog stays open. The watchdog
        // then ends it and the test fails on timedOut() instead of crashing here.
        if (auto *button = dialog->findChild<QAbstractButton *>(buttonName))
            QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
}

// Takes its argument by value, so the button's own text is untouched. "&Yes" becomes "Yes", which
// lets the tables compare texts whether or not a shortcut is marked.
QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

// What a test saw of a message box while it was open.
struct MessageBoxView
{
    // The first two lists run in parallel: the same index means the same button. accessibleNames
    // gets an entry only for a button with an accessible interface, so a missing interface shows
    // up as a shorter list when the test compares it.
    QStringList buttonNames;
    QStringList buttonTexts;
    QStringList accessibleNames;
    QString defaultButton;
    QString focusButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool closeButtonHint = false;
};

// Copies everything out while the box is open, because the tests compare after messageBox() has
// returned and the box may be gone by then.
MessageBoxView viewOf(QWidget *dialog)
{
    MessageBoxView view;
    // Any other kind of dialog yields the default view, whose empty button lists fail the
    // comparison in buttonsAndIcon().
    auto *box = qobject_cast<QMessageBox *>(dialog);
    if (!box)
        return view;
    // This fixed order decides the order of the lists. For style 3 the loop finds yesButton and
    // noButton, skips okButton and then finds cancelButton, giving Yes, No, Cancel.
    for (const char *name : {"yesButton", "noButton", "okButton", "cancelButton"}) {
        auto *button = box->findChild<QPushButton *>(QLatin1String(name));
        if (!button)
            continue;
        view.buttonNames.append(QLatin1String(name));
        view.buttonTexts.append(withoutMnemonic(button->text()));
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button))
            view.accessibleNames.append(accessible->text(QAccessible::Name));
        if (button->isDefault())
            view.defaultButton = button->objectName();
        // Focus is recorded apart from the default flag, since a box could mark one button as
        // default and put the focus on another. hasFocus() needs an active window, which
        // ModalDriver has waited for.
        if (button->hasFocus())
            view.focusButton = button->objectName();
    }
    view.icon = box->icon();
    view.title = box->windowTitle();
    view.text = box->text();
    view.textFormat = box->textFormat();
    view.closeButtonHint = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    return view;
}

} // namespace

class tst_MessageBox : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void buttonsAndIcon_data();
    void buttonsAndIcon();
    void answers_data();
    void answers();
    void text_data();
    void text();
    void titleFallback_data();
    void titleFallback();
    void boxOwner_data();
    void boxOwner();
    void parentDestroyedWhileWaiting();

    void inputBoxLayout();
    void inputBoxAnswers_data();
    void inputBoxAnswers();

private:
    // One service serves all the tests, so a test that sets its parent widget must clear it again
    // before its window goes away.
    QtDialogService m_service;
};

namespace {
// The handler that was in place before initTestCase(). Messages that are not filtered out are
// passed on to it, and cleanupTestCase() puts it back.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot pass a window's fixed size on to a window manager and
// says so each time a message box fixes its size; that says nothing about the boxes.
void quietSizeHintWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Both conditions must hold, so other warnings, and messages of other types with this text,
    // still get through.
    if (type == QtWarningMsg && message.contains(u"does not support propagateSizeHints"))
        return;
    previousHandler(type, context, message);
}
} // namespace

void tst_MessageBox::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietSizeHintWarning);
}

void tst_MessageBox::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

// The low four bits of the style choose the button set and the rest the icon. For example, 68 is
// 64 + 4: the information icon with set 4, Yes and No.
void tst_MessageBox::buttonsAndIcon_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("buttonNames");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QMessageBox::Icon>("icon");

    const QStringList ok{"okButton"};
    const QStringList okCancel{"okButton", "cancelButton"};
    const QStringList yesNo{"yesButton", "noButton"};
    // Listed in the order of viewOf(), not in the order on the screen.
    QTest::newRow("0 OK") << 0 << ok << QStringList{"OK"} << "okButton" << QMessageBox::NoIcon;
    QTest::newRow("1 OK Cancel") << 1 << okCancel << QStringList{"OK", "Cancel"} << "okButton"
                                 << QMessageBox::NoIcon;
    QTest::newRow("3 Yes No Cancel")
        << 3 << QStringList{"yesButton", "noButton", "cancelButton"}
        << QStringList{"Yes", "No", "Cancel"} << "yesButton" << QMessageBox::NoIcon;
    QTest::newRow("4 Yes No") << 4 << yesNo << QStringList{"Yes", "No"} << "yesButton"
                              << QMessageBox::NoIcon;
    QTest::newRow("64 OK with icon")
        << 64 << ok << QStringList{"OK"} << "okButton" << QMessageBox::Information;
    QTest::newRow("65 OK Cancel with icon")
        << 65 << okCancel << QStringList{"OK", "Cancel"} << "okButton" << QMessageBox::Information;
    QTest::newRow("67 Yes No Cancel with icon")
        << 67 << QStringList{"yesButton", "noButton", "cancelButton"}
        << QStringList{"Yes", "No", "Cancel"} << "yesButton" << QMessageBox::Information;
    QTest::newRow("68 Yes No with icon")
        << 68 << yesNo << QStringList{"Yes", "No"} << "yesButton" << QMessageBox::Information;
    QTest::newRow("unknown set 2 shows OK")
        << 2 << ok << QStringList{"OK"} << "okButton" << QMessageBox::NoIcon;
    // 69 is 64 + 5. Set 5 is not a known one, so the box falls back to OK alone, but the icon bit
    // still counts.
    QTest::newRow("unknown set 5 with icon shows OK")
        << 69 << ok << QStringList{"OK"} << "okButton" << QMessageBox::Information;
    // 48 has none of its low four bits set, which makes it set 0, and its higher bits are not the
    // 64 that brings the information icon.
    QTest::newRow("other icon bits show no icon")
        << 48 << ok << QStringList{"OK"} << "okButton" << QMessageBox::NoIcon;
}

void tst_MessageBox::buttonsAndIcon()
{
    QFETCH(int, style);
    QFETCH(QStringList, buttonNames);
    QFETCH(QStringList, buttonTexts);
    QFETCH(QString, defaultButton);
    QFETCH(QMessageBox::Icon, icon);

    MessageBoxView view;
    // The view is taken before the click, since the click ends the box. The expected default
    // button is also the one clicked, so a box without it ends by the watchdog.
    ModalDriver driver([&](QWidget *dialog) {
        view = viewOf(dialog);
        perform(dialog, Gesture::Click, defaultButton);
    });
    m_service.messageBox(QStringLiteral("Question?"), style, QStringLiteral("Title"));
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());

    QCOMPARE(view.buttonNames, buttonNames);
    QCOMPARE(view.buttonTexts, buttonTexts);
    // Screen readers announce the buttons by their texts.
    QCOMPARE(view.accessibleNames, buttonTexts);
    QCOMPARE(view.defaultButton, defaultButton);
    QCOMPARE(view.focusButton, defaultButton);
    QCOMPARE(view.icon, icon);
    // A Yes/No box has no close box: closing it could mean neither answer.
    QCOMPARE(view.closeButtonHint, (style & 0x0F) != 4);
}

void tst_MessageBox::answers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<int>("answer");

    // For gestures that end the box at once: ignored is false, and no button name is needed.
    const auto row = [](const char *name, int style, Gesture gesture, int answer) {
        QTest::newRow(name) << style << gesture << QString() << false << answer;
    };
    const auto click = [](const char *name, int style, const char *button, int answer) {
        QTest::newRow(name) << style << Gesture::Click << QString::fromLatin1(button) << false
                            << answer;
    };
    // The gesture changes nothing; the box stays open until Yes is clicked.
    const auto refused = [](const char *name, int style, Gesture gesture) {
        // The expected answer is that of the Yes click which answers() adds after the refused
        // gesture. The cast is needed because a table value must have exactly the type of its
        // column, here int.
        QTest::newRow(name) << style << gesture << QString() << true << int(IdYes);
    };

    row("OK: Enter", MbOk, Gesture::Enter, IdOk);
    // With a single button there is nothing to cancel, so every way of leaving the box gives IdOk.
    row("OK: Esc", MbOk, Gesture::Escape, IdOk);
    row("OK: close box", MbOk, Gesture::CloseBox, IdOk);
    row("OK: close()", MbOk, Gesture::CloseCall, IdOk);
    click("OK: click OK", MbOk, "okButton", IdOk);

    row("OK Cancel: Enter", MbOkCancel, Gesture::Enter, IdOk);
    // Once the box has a Cancel button, Esc and both ways of closing answer the same as clicking
    // it, while Enter takes the default button.
    row("OK Cancel: Esc", MbOkCancel, Gesture::Escape, IdCancel);
    row("OK Cancel: close box", MbOkCancel, Gesture::CloseBox, IdCancel);
    row("OK Cancel: close()", MbOkCancel, Gesture::CloseCall, IdCancel);
    click("OK Cancel: click Cancel", MbOkCancel, "cancelButton", IdCancel);

    row("Yes No Cancel: Enter", MbYesNoCancel, Gesture::Enter, IdYes);
    row("Yes No Cancel: Esc", MbYesNoCancel, Gesture::Escape, IdCancel);
    row("Yes No Cancel: close box", MbYesNoCancel, Gesture::CloseBox, IdCancel);
    row("Yes No Cancel: close()", MbYesNoCancel, Gesture::CloseCall, IdCancel);
    click("Yes No Cancel: click No", MbYesNoCancel, "noButton", IdNo);
    click("Yes No Cancel: click Cancel", MbYesNoCancel, "cancelButton", IdCancel);

    row("Yes No: Enter", MbYesNo, Gesture::Enter, IdYes);
    click("Yes No: click No", MbYesNo, "noButton", IdNo);
    click("Yes No: click Yes", MbYesNo, "yesButton", IdYes);
    refused("Yes No: Esc does nothing", MbYesNo, Gesture::Escape);
    refused("Yes No: close box does nothing", MbYesNo, Gesture::CloseBox);
    refused("Yes No: close() does nothing", MbYesNo, Gesture::CloseCall);

    row("icon changes no answer: Esc", MbOkCancel | MbIconInformation, Gesture::Escape, IdCancel);
    refused("icon changes no answer: Yes No Esc", MbYesNo | MbIconInformation, Gesture::Escape);
    // Styles 2 and 7 are not known button sets. They answer like the plain OK box, so Esc and the
    // close box give IdOk, not IdCancel.
    row("unknown set: Esc answers OK", 2, Gesture::Escape, IdOk);
    row("unknown set: close box answers OK", 7, Gesture::CloseBox, IdOk);
}

void tst_MessageBox::answers()
{
    QFETCH(int, style);
    QFETCH(Gesture, gesture);
    QFETCH(QString, button);
    QFETCH(bool, ignored);
    QFETCH(int, answer);

    bool openAfterGesture = false;
    ModalDriver driver([&](QWidget *dialog) {
        perform(dialog, gesture, button);
        // Lets events posted by the gesture run before visibility is read; otherwise a box that
        // closes by a posted event would still look open.
        QCoreApplication::processEvents();
        openAfterGesture = dialog->isVisible();
        // Yes is clicked only where the row expects the box to stay open. A box that stays open
        // unexpectedly is left to the watchdog, so the failure is not hidden by a helpful click.
        if (openAfterGesture && ignored)
            perform(dialog, Gesture::Click, QStringLiteral("yesButton"));
    });
    const int result = m_service.messageBox(QStringLiteral("Question?"), style, {});
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    // Checked before the result, because Yes No rows for Enter and for a refused Esc both expect
    // IdYes; this flag tells them apart.
    QCOMPARE(openAfterGesture, ignored);
    QCOMPARE(result, answer);
}

// A CR and LF in either order count as one line break, and a CR or LF on its own counts as one
// too.
void tst_MessageBox::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("CR LF") << "one\r\ntwo"
                           << "one\ntwo";
    QTest::newRow("LF CR") << "one\n\rtwo"
                           << "one\ntwo";
    QTest::newRow("lone CR") << "one\rtwo"
                             << "one\ntwo";
    QTest::newRow("lone LF") << "one\ntwo"
                             << "one\ntwo";
    QTest::newRow("two CR LF make an empty line") << "one\r\n\r\ntwo"
                                                  << "one\n\ntwo";
    // Pairs must be matched from the left. Replacing CR LF first would take the middle two
    // characters of LF CR LF CR as a pair and leave three breaks instead of two.
    QTest::newRow("two LF CR make an empty line") << "one\n\r\n\rtwo"
                                                  << "one\n\ntwo";
    QTest::newRow("CR CR") << "one\r\rtwo"
                           << "one\n\ntwo";
    QTest::newRow("CR LF at the end") << "one\r\n"
                                      << "one\n";
    // Neither the tags nor the entity may be interpreted; text() checks the plain text format as
    // well as the string.
    QTest::newRow("markup stays literal") << "<b>x</b> &amp; <br>"
                                          << "<b>x</b> &amp; <br>";
    QTest::newRow("blanks kept") << "   Alarm not set  "
                                 << "   Alarm not set  ";
    QTest::newRow("ampersand is no mnemonic") << "Save & quit"
                                              << "Save & quit";
    QTest::newRow("quit question")
        << "Quitting Zantorin!  Do you wish to save the present Alarm, Phone Number and Display "
           "settings?"
        << "Quitting Zantorin!  Do you wish to save the present Alarm, Phone Number and Display "
           "settings?";
}

void tst_MessageBox::text()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    MessageBoxView view;
    ModalDriver driver([&](QWidget *dialog) {
        view = viewOf(dialog);
        perform(dialog, Gesture::Enter);
    });
    m_service.messageBox(text, MbOk, {});
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(view.text, shown);
    QCOMPARE(view.textFormat, Qt::PlainText);
}

// A null title and an empty one both give way to the program's name. A single blank is a title of
// its own and is kept.
void tst_MessageBox::titleFallback_data()
{
    QTest::addColumn<bool>("inputBox");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");

    QTest::newRow("message box without title") << false << QString() << u"ZANTORIN"_s;
    QTest::newRow("message box with empty title") << false << u""_s << u"ZANTORIN"_s;
    QTest::newRow("message box with title") << false << u"Quit"_s << u"Quit"_s;
    QTest::newRow("message box with blank title") << false << u" "_s << u" "_s;
    QTest::newRow("input box without title") << true << QString() << u"ZANTORIN"_s;
    QTest::newRow("input box with title") << true << u"Alarm"_s << u"Alarm"_s;
}

void tst_MessageBox::titleFallback()
{
    QFETCH(bool, inputBox);
    QFETCH(QString, title);
    QFETCH(QString, shown);

    QString seen;
    ModalDriver driver([&](QWidget *dialog) {
        seen = dialog->windowTitle();
        // Enter ends both kinds of box, since OK is the default button in each.
        perform(dialog, Gesture::Enter);
    });
    if (inputBox)
        m_service.inputBox(QStringLiteral("Prompt"), title, {});
    else
        m_service.messageBox(QStringLiteral("Text"), MbOk, title);
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(seen, shown);
}

// Boxes open over the service's parent window, or, when a modal dialog is open (the
// clock dialogs ask their questions from one), over that dialog rather than the window
// behind it. Each box is gone once answered.
void tst_MessageBox::boxOwner_data()
{
    QTest::addColumn<bool>("modalOpen");
    QTest::newRow("parent window") << false;
    QTest::newRow("open modal dialog") << true;
}

void tst_MessageBox::boxOwner()
{
    QFETCH(bool, modalOpen);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_service.setParentWidget(&window);
    // Runs on every way out, including the early return of a failed check. Being declared after
    // the window, it is destroyed first, so the service lets go of the window while it still
    // exists.
    const auto restore = qScopeGuard([this] { m_service.setParentWidget(nullptr); });
    // Declared after the window, so the dialog is deleted first and takes itself off the window's
    // child list; the window then has no child left to delete twice.
    std::unique_ptr<QDialog> modal;
    if (modalOpen) {
        modal = std::make_unique<QDialog>(&window);
        modal->setWindowModality(Qt::ApplicationModal);
        // show() rather than exec(), so the dialog is modal while the test goes on to ask its
        // questions.
        modal->show();
        QVERIFY(QTest::qWaitForWindowExposed(modal.get()));
    }
    QWidget *const owner = modalOpen ? static_cast<QWidget *>(modal.get()) : &window;

    QWidget *messageParent = nullptr;
    QWidget *inputParent = nullptr;
    {
        // Built only after the waits above, because they run the event loop and the driver would
        // mistake the open dialog for the box. The block ends this driver's timers before the next
        // question.
        ModalDriver driver([&](QWidget *dialog) {
            messageParent = dialog->parentWidget();
            perform(dialog, Gesture::Enter);
        });
        m_service.messageBox(QStringLiteral("Text"), MbOk, {});
        QVERIFY(!driver.timedOut());
    }
    {
        ModalDriver driver([&](QWidget *dialog) {
            inputParent = dialog->parentWidget();
            perform(dialog, Gesture::Enter);
        });
        m_service.inputBox(QStringLiteral("Prompt"), {}, {});
        QVERIFY(!driver.timedOut());
    }
    QCOMPARE(messageParent, owner);
    QCOMPARE(inputParent, owner);
    // The search covers all descendants but not the owner itself, so zero means that both boxes
    // have been deleted, not merely hidden.
    QCOMPARE(owner->findChildren<QDialog *>().size(), 0);
}

// The program can end while a question waits; the box goes with its parent window and
// the call must return, not touch the deleted box.
void tst_MessageBox::parentDestroyedWhileWaiting()
{
    // On the heap, because the driver's action deletes it while the question is still open.
    auto *window = new QWidget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_service.setParentWidget(window);

    // The box is a child of this window, so the delete destroys it from inside its own event loop.
    // The lambda captures the variable by reference and ignores the dialog it is given.
    ModalDriver messageDriver([&](QWidget *) { delete window; });
    // With no button pressed, the call answers as if the box had been cancelled.
    QCOMPARE(m_service.messageBox(QStringLiteral("Text"), MbOkCancel, {}), int(IdCancel));
    QVERIFY(!messageDriver.timedOut());
    // The service must have noticed that its parent is gone, or the next box would be opened over
    // a deleted window.
    QCOMPARE(m_service.parentWidget(), nullptr);

    window = new QWidget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_service.setParentWidget(window);
    // messageDriver still exists here, but its poll stopped when it acted, so this driver alone
    // acts on the input box.
    ModalDriver inputDriver([&](QWidget *) { delete window; });
    // The default text "x" must not come back: losing the box counts as cancelling, not as
    // accepting the default.
    QCOMPARE(m_service.inputBox(QStringLiteral("Prompt"), {}, QStringLiteral("x")), QString());
    QVERIFY(!inputDriver.timedOut());
    m_service.setParentWidget(nullptr);
}

void tst_MessageBox::inputBoxLayout()
{
    QString prompt;
    Qt::TextFormat promptFormat = Qt::AutoText;
    QString editText;
    QString selected;
    bool editHasFocus = false;
    QString defaultButton;
    QStringList buttonTexts;
    // The action only collects values. A failed QCOMPARE in here would leave just the lambda,
    // skipping the Esc below and leaving the dialog open until the watchdog.
    ModalDriver driver([&](QWidget *dialog) {
        // If the label is missing, prompt and promptFormat keep their initial values and the
        // comparisons after the call fail.
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("promptLabel"))) {
            prompt = label->text();
            promptFormat = label->textFormat();
        }
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputEdit"))) {
            editText = edit->text();
            selected = edit->selectedText();
            editHasFocus = edit->hasFocus();
        }
        for (const char *name : {"okButton", "cancelButton"}) {
            if (auto *button = dialog->findChild<QPushButton *>(QLatin1String(name))) {
                buttonTexts.append(withoutMnemonic(button->text()));
                if (button->isDefault())
                    defaultButton = button->objectName();
            }
        }
        perform(dialog, Gesture::Escape);
    });
    // The prompt follows the same rules as message texts: leading blanks and tags stay, and CR LF
    // becomes a single line feed. The default text keeps its blanks at both ends.
    m_service.inputBox(QStringLiteral("  Enter <b>the</b> time:\r\nhh:mm"), QStringLiteral("Alarm"),
                       QStringLiteral(" 7:30 PM "));
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());

    QCOMPARE(prompt, QStringLiteral("  Enter <b>the</b> time:\nhh:mm"));
    QCOMPARE(promptFormat, Qt::PlainText);
    QCOMPARE(editText, QStringLiteral(" 7:30 PM "));
    // Selected, so that typing replaces the default text.
    QCOMPARE(selected, QStringLiteral(" 7:30 PM "));
    QVERIFY(editHasFocus);
    QCOMPARE(buttonTexts, (QStringList{"OK", "Cancel"}));
    QCOMPARE(defaultButton, QStringLiteral("okButton"));
}

void tst_MessageBox::inputBoxAnswers_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");

    const auto row = [](const char *name, const char *defaultText, bool erase, const char *typed,
                        Gesture gesture, const char *button, const char *answer) {
        QTest::newRow(name) << QString::fromUtf8(defaultText) << erase << QString::fromUtf8(typed)
                            << gesture << QString::fromUtf8(button) << QString::fromUtf8(answer);
    };
    row("OK keeps the default", "555-0199", false, "", Gesture::Click, "okButton", "555-0199");
    row("blanks of the default kept", "  7:30 PM ", false, "", Gesture::Click, "okButton",
        "  7:30 PM ");
    // Nothing is erased first, so this relies on the default being selected: otherwise the typed
    // text would be added to "555-0199" instead of replacing it.
    row("typing replaces the default", "555-0199", false, "0800", Gesture::Click, "okButton",
        "0800");
    row("Enter answers the edited text", "555-0199", false, "12:05 AM", Gesture::Enter, "",
        "12:05 AM");
    // An emptied field gives an empty answer, not the default. To the caller this compares equal
    // to a cancelled box, as QString treats null and empty as equal.
    row("OK on an emptied field", "555-0199", true, "", Gesture::Click, "okButton", "");
    // The typed text is dropped here and in the Esc and close box rows: leaving the box without OK
    // gives neither the edit nor the default.
    row("Cancel answers empty", "555-0199", false, "0800", Gesture::Click, "cancelButton", "");
    row("Esc answers empty", "555-0199", false, "0800", Gesture::Escape, "", "");
    row("close box answers empty", "555-0199", false, "0800", Gesture::CloseBox, "", "");
    row("close() answers empty", "555-0199", false, "", Gesture::CloseCall, "", "");
}

void tst_MessageBox::inputBoxAnswers()
{
    QFETCH(QString, defaultText);
    QFETCH(bool, erase);
    QFETCH(QString, typed);
    QFETCH(Gesture, gesture);
    QFETCH(QString, button);
    QFETCH(QString, answer);

    ModalDriver driver([&](QWidget *dialog) {
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputEdit"))) {
            // One Delete is enough to empty the field, since the whole default text is selected
            // when the box opens.
            if (erase)
                QTest::keyClick(edit, Qt::Key_Delete);
            if (!typed.isEmpty())
                QTest::keyClicks(edit, typed);
        }
        perform(dialog, gesture, button);
    });
    const QString result = m_service.inputBox(QStringLiteral("Number:"), {}, defaultText);
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(result, answer);
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
