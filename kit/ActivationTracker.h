/*
 * Tells a window when it becomes the program's active window from another
 * window of this program: the focus left it for one of the program's other
 * windows and now comes back. Coming back from another application is no such
 * activation, and neither is the focus that arrives with a show the window has
 * handled itself (see shown()), also when it passes through another window of
 * the program on its way (as the main window has it for a moment when the
 * menu that opened this one closes). The main window and the phone list window each
 * keep one and run their Form_Activate on activated().
 *
 * Modal windows are the one choice: the main window's clock dialogs are
 * windows it comes back from, while the phone list's message and input boxes
 * belong to the handler that asked, so returning from them keeps its
 * selection. Menus and tooltips never count.
 */
#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
class QWindow;
QT_END_NAMESPACE

class ActivationTracker : public QObject
{
    Q_OBJECT

public:
    enum class ModalWindows { AreOtherWindows, BelongToThisWindow };

    ActivationTracker(const QWidget *window, ModalWindows modalWindows);

    // The window has just been shown and has run its activation for it: the focus that
    // arrives here next is part of that show, wherever it has been meanwhile.
    void shown()
    {
        m_leftForOtherWindow = false;
        m_awaitingShownFocus = true;
    }

signals:
    void activated();

private:
    void focusWindowChanged(QWindow *focused);
    bool isOtherProgramWindow(const QWindow *window) const;

    const QWidget *m_window;
    ModalWindows m_modalWindows;
    // The focus went from this window to another window of the program and has not come back.
    bool m_leftForOtherWindow = false;
    // Shown, and the focus has not reached this window since.
    bool m_awaitingShownFocus = false;
};
