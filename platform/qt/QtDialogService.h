/*
 * Message boxes and input boxes as real Qt dialogs, for the running program.
 *
 * The main window hands this implementation of DialogService to the handlers;
 * the tests use FakeDialogs instead, except tst_messagebox, which drives these
 * dialogs with real key presses. Both dialogs are modal and owned by the call
 * that shows them: each call builds its dialog, waits for the answer and
 * destroys it again. Calls held until no modal window waits run from a timer
 * that looks every 100 ms while any are held, and from the end of each box.
 *
 * The widgets carry object names so that tests (and accessibility tools) can
 * find them: the message box is "messageBox" with "okButton", "cancelButton",
 * "yesButton" and "noButton"; the input box is "inputBox" with "promptLabel",
 * "inputEdit", "okButton" and "cancelButton".
 */
#pragma once

#include "services/DialogService.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QtDialogService : public DialogService
{
public:
    explicit QtDialogService(QWidget *parent = nullptr);

    QWidget *parentWidget() const { return m_parent; }
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    int messageBox(const QString &text, int style = MbOk, const QString &title = {}) override;
    QString inputBox(const QString &prompt, const QString &title = {},
                     const QString &defaultText = {}) override;
    bool isModalOpen() const override;
    void whenNoModal(std::function<void()> call) override;
    void retextMessageBox(const QString &text) override;

private:
    void runHeldCalls();

    // Guarded: the main window may go away while the service lives on.
    QPointer<QWidget> m_parent;
    int m_depth = 0;
    QList<QPointer<QMessageBox>> m_openMessages;
    QList<std::function<void()>> m_heldCalls;
    // Looks now and then, while calls are held, whether the modal windows have gone.
    QTimer m_heldCallsTimer;
};
