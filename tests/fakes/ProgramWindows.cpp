/*
 * Opens one window, chosen by its name, and hands it to the caller's check. The strings from
 * names() are the ones withWindow() compares against, so a loop over the first drives the second.
 * Ordinary windows are shown, checked and closed in a straight line, while the two boxes block
 * their caller and so go through insideModal().
 */
#include "ProgramWindows.h"

#include "TestRig.h"

#include "clockset/NewDate.h"
#include "clockset/NewTime.h"
#include "dialer/DialingWindow.h"
#include "dialer/PhonelstOpener.h"
#include "platform/help/QtHelpViewer.h"
#include "platform/qt/QtDialogService.h"
#include "services/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QTimer>

namespace ProgramWindows {

namespace {

// Runs the check inside the modal box that ask() opens, then lets the box go with Esc's answer.
void insideModal(const std::function<void()> &ask, const std::function<void(QWidget *)> &check)
{
    // Queued before ask() runs, since ask() comes back only after the box has closed. The zero
    // timer then fires in the event loop that the box itself runs.
    QTimer::singleShot(0, [check] {
        QWidget *box = QApplication::activeModalWidget();
        if (box)
            check(box);
        // Ends the box's event loop so that ask() can return; without it the test would wait there
        // for a user. The cast gives null for a null box.
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
    });
    ask();
}

} // namespace

// Each text must match a branch of withWindow() exactly. A name with no branch opens nothing and
// its check does not run.
QStringList names()
{
    return {QStringLiteral("main window"), QStringLiteral("phone list"),
            QStringLiteral("change time"), QStringLiteral("change date"),
            QStringLiteral("dialing"),     QStringLiteral("help viewer"),
            QStringLiteral("message box"), QStringLiteral("input box")};
}

void withWindow(TestRig &rig, const QString &name, const std::function<void(QWidget *)> &check)
{
    if (name == QLatin1String("main window")) {
        // The rig keeps this window, so it is hidden rather than destroyed and a later call can
        // show it again.
        rig.window->show();
        check(rig.window.get());
        rig.window->hide();
    } else if (name == QLatin1String("phone list")) {
        rig.window->phoneList().show();
        // window() climbs to the top-level widget that holds the phone list, or gives the list
        // itself if it is one.
        QWidget *list = rig.window->phoneList().window();
        check(list);
        list->close();
    } else if (name == QLatin1String("change time")) {
        // Lives only to the end of this branch, so a check must not keep the pointer it gets.
        // show() returns at once, which lets the check follow directly.
        NewTime dialog(rig.dialogs, rig.clock, rig.window.get());
        dialog.show();
        check(&dialog);
        dialog.close();
    } else if (name == QLatin1String("change date")) {
        NewDate dialog(rig.dialogs, rig.clock, rig.window.get());
        dialog.show();
        check(&dialog);
        dialog.close();
    } else if (name == QLatin1String("dialing")) {
        DialingWindow dialog({rig.dialogs, rig.settings, rig.serialDevices, rig.numbers},
                             rig.window.get());
        dialog.show();
        check(&dialog);
        dialog.close();
    } else if (name == QLatin1String("help viewer")) {
        QtHelpViewer viewer;
        viewer.showHelpFile(QStringLiteral("Zantorin.hlp"));
        check(viewer.window());
        viewer.window()->close();
    } else if (name == QLatin1String("message box")) {
        QtDialogService dialogs(rig.window.get());
        insideModal(
            [&] {
                dialogs.messageBox(QStringLiteral("Invalid time setting, try again!"),
                                   MbYesNoCancel);
            },
            check);
    } else if (name == QLatin1String("input box")) {
        QtDialogService dialogs(rig.window.get());
        insideModal(
            [&] {
                dialogs.inputBox(QStringLiteral("Enter an alarm time"), QStringLiteral("Set Alarm"),
                                 QStringLiteral("   Alarm not set"));
            },
            check);
    }
}

} // namespace ProgramWindows
