/*
 * A dialog service that answers from a script and records every question,
 * with its effective title, in the order asked. An unscripted message box
 * answers OK; an unscripted input box answers its default text.
 */
#pragma once

#include "services/DialogService.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

class FakeDialogs : public DialogService
{
public:
    struct Shown
    {
        enum Kind { Message, Input } kind;
        QString text; // message text or input prompt
        int style;    // message boxes only
        QString title;
        QString defaultText; // input boxes only
    };

    int messageBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;

    QList<int> messageAnswers;          // taken from the front, one per message box
    QList<QString> inputAnswers;        // taken from the front, one per input box
    std::function<void()> whileShowing; // runs inside each box, as events would
    QList<Shown> shown;

    // A box counts as open while whileShowing runs; modalOpen stands for any other modal window.
    bool isModalOpen() const override { return m_depth > 0 || modalOpen; }
    // Runs call at once when no box is open; else holds it for runHeldCalls(), which stands
    // for the event loop the program returns to.
    void whenNoModal(std::function<void()> call) override;
    void retextMessageBox(const QString &text) override;

    bool modalOpen = false;
    // Calls held by whenNoModal() while a box or modalOpen was open.
    QList<std::function<void()>> heldCalls;
    // Runs what waits for no modal window, as the event loop would once they are closed.
    void runHeldCalls();

    int messageCount() const;
    QStringList messageTexts() const;
    // Every box shown, in order: a message by its text, an input box by its prompt.
    QStringList texts() const;

private:
    int m_depth = 0;
    QList<qsizetype> m_openMessages; // indexes into shown of the message boxes open now
};
