#include "kit/ActivationTracker.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

ActivationTracker::ActivationTracker(const QWidget *window, ModalWindows modalWindows)
    : m_window(window)
    , m_modalWindows(modalWindows)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ActivationTracker::focusWindowChanged);
    // Another application taking the focus ends the trip to another window: what comes
    // back to this window then comes from that application.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    m_leftForOtherWindow = false;
            });
}

void ActivationTracker::focusWindowChanged(QWindow *focused)
{
    if (focused && focused == m_window->windowHandle()) {
        m_awaitingShownFocus = false;
        if (std::exchange(m_leftForOtherWindow, false))
            emit activated();
    } else if (isOtherProgramWindow(focused) && !m_awaitingShownFocus) {
        m_leftForOtherWindow = true;
    }
}

// A window the user can turn to: not a menu or tooltip, nor a modal box where those belong
// to this window's handlers. No focus window at all means another application has it.
bool ActivationTracker::isOtherProgramWindow(const QWindow *window) const
{
    if (!window)
        return false;
    if (m_modalWindows == ModalWindows::BelongToThisWindow && window->modality() != Qt::NonModal)
        return false;
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}
