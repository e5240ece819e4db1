/*
 * The window NewTime and NewDate both are, and the flow their OK shares. An
 * ordinary sizable window with the warning icon, opened modal by the main
 * window and destroyed when it closes, so that each opening starts afresh.
 * A label shows the present value and follows it on Timer1; Text1 offers it
 * for editing and is the user's from then on. Neither button is a default or
 * cancel button: Enter and Esc press nothing, and the close box closes the
 * window as its Cancel button does.
 *
 * OK reads the entry, asks "Are you sure?", and on OK sends the change and
 * waits for the clock's answer with the window still answering (a busy
 * cursor, OK disabled). Acceptance closes the window; a refusal gives the
 * error message and keeps it open, as an entry that does not read does.
 * Cancel or the close box while it waits stops the waiting and closes the
 * window: what the system then does with the change sent is its own, and
 * the window hears nothing more of it.
 *
 * Each window hands in how its entry reads and how the clock is set from it.
 */
#pragma once

#include "services/ClockRequest.h"

#include <QDateTime>
#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class DialogService;

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
QT_END_NAMESPACE

class ClockDialog : public QDialog
{
    Q_OBJECT

public:
    // What sets one window apart from the other.
    struct Form
    {
        const char *name;
        const char *caption;
        QRect clientArea;                 // from FormKit::twips()
        const char *presentLabel;         // the name of the label with the present value
        const char *what;                 // "Time" or "Date", as the texts name it
        int refreshMs;                    // how often that label is rewritten
        std::function<QString()> present; // the present value, as the entry offers it
        // The entry read as a date-time; nothing when it does not read.
        std::function<std::optional<QDateTime>(const QString &entry)> read;
        // Sets the clock from what the entry read as, once "Are you sure?" has its OK.
        std::function<std::unique_ptr<ClockRequest>(const QDateTime &value)> set;
    };

    ~ClockDialog() override;

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

    // OK's change is out and the clock has not answered yet.
    bool isWaiting() const { return m_request != nullptr; }

    // However the window closes, it stops waiting first.
    void done(int result) override;

    QLabel *Label1 = nullptr;        // caption of the entry
    QLineEdit *Text1 = nullptr;      // the new value as typed
    QPushButton *Command1 = nullptr; // confirm and set
    QPushButton *Command2 = nullptr; // close without change
    QTimer *Timer1 = nullptr;        // rewrites the present value

protected:
    ClockDialog(DialogService &dialogs, Form form, QWidget *parent);

    // The label with the present value, which each window names.
    QLabel *presentLabel() const { return m_present; }

    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupUi();
    void fail();
    void answered();
    void stopWaiting();

    DialogService &m_dialogs;
    const Form m_form;
    QLabel *m_present = nullptr;
    std::unique_ptr<ClockRequest> m_request;
    bool m_busyCursor = false;
};
