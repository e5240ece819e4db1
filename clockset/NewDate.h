/*
 * The change date dialog, twin of NewTime: shows the present date, refreshed
 * once a minute from its opening, offers it for editing, and on OK asks, then
 * sets the system clock's date and leaves its time of day running. The main
 * window's cd_Click opens a fresh one modal each time.
 */
#pragma once

#include "clockset/ClockDialog.h"

class SystemClock;

class NewDate : public ClockDialog
{
    Q_OBJECT

public:
    NewDate(DialogService &dialogs, SystemClock &clock, QWidget *parent = nullptr);

    QLabel *const Label4; // the present date
};
