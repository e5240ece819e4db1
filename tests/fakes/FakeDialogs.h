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

    int messageCount() const;
    QStringList messageTexts() const;
    // Every box shown, in order: a message by its text, an input box by its prompt.
    QStringList texts() const;
};
