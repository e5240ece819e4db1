/*
 * Message boxes and input boxes, as every handler of the program sees them.
 *
 * Handlers ask a question and wait for the answer; how the question is put on
 * the screen is the business of the implementation handed to the main window
 * (the Qt one in platform/qt, a scripted one in the tests).
 */
#pragma once

#include <QString>

#include <functional>

// Button sets and the icon flag; a style is a button set plus, optionally, the icon.
enum MessageStyle : int {
    MbOk = 0,
    MbOkCancel = 1,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbIconInformation = 64,
};

// What a message box answers: the button that was chosen.
enum MessageAnswer : int {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};

class DialogService
{
public:
    virtual ~DialogService() = default;

    // Modal; returns one of MessageAnswer. An empty title shows the application title.
    virtual int messageBox(const QString &text, int style = MbOk, const QString &title = {}) = 0;

    // Modal; returns the edited text on OK and the empty text on Cancel.
    virtual QString inputBox(const QString &prompt, const QString &title = {},
                             const QString &defaultText = {}) = 0;

    // Whether a message box, an input box or another modal window waits for the user now:
    // what comes from outside the program then opens no wait of its own inside that one.
    virtual bool isModalOpen() const = 0;
    // Runs call from the event loop once no modal window waits any more.
    virtual void whenNoModal(std::function<void()> call) = 0;
    // Puts text in place of the text of the innermost message box that messageBox() shows.
    virtual void retextMessageBox(const QString &text) = 0;
};
