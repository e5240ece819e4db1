/*
 * The change date dialog, twin of NewTime: shows the present date, refreshed
 * once a minute from its opening, offers it for editing, and on OK asks, then
 * sets the system clock's date and leaves its time of day running. An entry
 * that does not read as a date, or a clock that refuses it, gives the error
 * message and keeps the dialog open.
 *
 * The main window's cd_Click opens a fresh one modal each time. Text1 is the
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

class NewDate : public ClockDialog
{
    Q_OBJECT

public:
    NewDate(DialogService &dialogs, SystemClock &clock, QWidget *parent = nullptr);

    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();

    QLabel *Label4 = nullptr;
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
