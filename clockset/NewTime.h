/*
 * The change time dialog: shows the present time, offers it for editing in
 * whole minutes, and on OK asks, then sets the system clock's time of day to
 * that minute and leaves its date alone. Label3 follows the present time once
 * a second, like the main window's clock. The main window's ct_Click opens a
 * fresh one modal each time.
 */
#pragma once

#include "clockset/ClockDialog.h"

class SystemClock;

class NewTime : public ClockDialog
{
    Q_OBJECT

public:
    NewTime(DialogService &dialogs, SystemClock &clock, QWidget *parent = nullptr);

    QLabel *const Label3; // the present time
};
