/*
 * Every kind of window the program shows, opened on a test rig one at a time:
 * the main window, the phone list, the two clock dialogs, the Dialing window,
 * the help viewer and a message box and an input box of the real dialog
 * service. A check runs on
 * the window while it is up; the window is closed after it. Suites that hold
 * a property for all windows (colours, accessible names) walk this list.
 */
#pragma once

#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class TestRig;

namespace ProgramWindows {

QStringList names();
// Opens the named window on the rig, runs the check on it while it is shown, then closes it.
void withWindow(TestRig &rig, const QString &name, const std::function<void(QWidget *)> &check);

} // namespace ProgramWindows
