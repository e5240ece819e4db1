/*
 * What NewTime and NewDate share as windows: an ordinary sizable window with
 * the warning icon, opened modal by the main window and destroyed when it
 * closes, so that each opening starts afresh. Neither of its buttons is a
 * default or cancel button: Enter and Esc press nothing. The close box closes
 * it as its Cancel button does.
 */
#pragma once

#include <QDialog>

class ClockDialog : public QDialog
{
    Q_OBJECT

protected:
    // The client area's place on the screen, from FormKit::twips().
    ClockDialog(QWidget *parent, const char *name, const char *caption, const QRect &clientArea);

    void keyPressEvent(QKeyEvent *event) override;
};
