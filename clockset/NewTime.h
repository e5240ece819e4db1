/*
 * The change time dialog: shows the present time, offers it for editing in
 * whole minutes, and on OK asks, then sets the system clock's time of day and
 * leaves its date alone. An entry that does not read as a time, or a clock
 * that refuses, gives the error message and keeps the dialog open.
 *
 * The main window's ct_Click opens a fresh one modal each time. Label3 follows
 * the present time once a second, like the main window's clock; Text1 is the
 * user's and is never rewritten after opening.
 */
#pragma once

#include "clockset/ClockDialog.h"

class DialogService;
class SystemClock;

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
QT_END_NAMESPACE

class NewTime : public ClockDialog
{
    Q_OBJECT

public:
    NewTime(DialogService &dialogs, SystemClock &clock, QWidget *parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void setupUi();

    DialogService &m_dialogs;
    SystemClock &m_clock;
};
