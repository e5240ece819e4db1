/*
 * The controls of the main window as they stand when the window is created:
 * names, captions, rectangles, looks, menus and the focus order. setupUi()
 * builds them on a QMainWindow, much as a generated form class would; the
 * window class (Zantorin) then connects them to the handlers of the timing,
 * dialer, clock and help rooms. Nothing in here reacts to anything.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

class Band;
class ClickLabel;
class LineControl;

class MainForm
{
public:
    void setupUi(QMainWindow *window);

    QWidget *central = nullptr; // holds every control below the menu bar, on teal

    // Bands: the lines across the window, each at the top of its band
    LineControl *Line4 = nullptr; // above the clock
    LineControl *Line5 = nullptr; // above the dialer
    LineControl *Line2 = nullptr; // above the countdown
    LineControl *Line1 = nullptr; // above the stopwatch
    LineControl *Line3 = nullptr; // above the alarm
    // and the groups a screen reader names the bands by; they hold the bands' controls
    Band *DialerBand = nullptr;
    Band *TimerBand = nullptr;
    Band *StopWatchBand = nullptr;
    Band *AlarmBand = nullptr;

    // Clock band
    QLabel *Label3 = nullptr; // "Time : " and the present time
    QLabel *Label4 = nullptr; // "Date : " and the present date

    // Dialer band
    QLabel *Label15 = nullptr;           // heading "Dialer"
    QLabel *Label14 = nullptr;           // caption over the number box
    QCheckBox *Check1 = nullptr;         // Time Call: the stopwatch times the call
    QPushButton *DialButton = nullptr;   // Dial
    QPushButton *CancelButton = nullptr; // Cancel, over Dial while a dial waits
    QLineEdit *Text5 = nullptr;          // the number to dial; saved at the quit
    QPushButton *Command1 = nullptr;     // Change No.: opens the phone list

    // Countdown timer band
    QLabel *Label5 = nullptr;         // heading "Timer"
    QLabel *Label8 = nullptr;         // Days, Hours, Minutes, Seconds over the fields
    QLabel *Label1 = nullptr;         // "Timer Setting :"
    QLineEdit *Text1 = nullptr;       // days: setting and display
    QLineEdit *Text2 = nullptr;       // hours
    QLineEdit *Text3 = nullptr;       // minutes
    QLineEdit *Text4 = nullptr;       // seconds
    QPushButton *Command10 = nullptr; // Start
    QPushButton *Command6 = nullptr;  // Pause or Resume
    QPushButton *Command9 = nullptr;  // Reset: the last setting back
    QPushButton *Command11 = nullptr; // Stop

    // Stopwatch band
    QLabel *Label6 = nullptr;        // heading "Stop Watch"
    QLabel *Label7 = nullptr;        // Time and Lap Time over the displays
    QPushButton *Command2 = nullptr; // Start Stop Watch
    QLabel *Label2 = nullptr;        // the running time
    QLabel *Label10 = nullptr;       // the lap time
    QPushButton *Command3 = nullptr; // Lap/Reset
    QPushButton *Command7 = nullptr; // Pause or Resume
    QPushButton *Command4 = nullptr; // Stop
    QPushButton *Command5 = nullptr; // Reset

    // Alarm clock band
    QLabel *Label11 = nullptr;        // heading "Alarm Clock"
    QPushButton *Command14 = nullptr; // Set
    QPushButton *Command12 = nullptr; // Stop
    QLabel *Label12 = nullptr;        // "Alarm Time:"
    ClickLabel *Label9 = nullptr;     // the alarm itself; a click sets it, saved at the quit
    QPushButton *Command13 = nullptr; // Snooze five minutes

    // Menus
    QMenu *File = nullptr;      // File
    QAction *exit = nullptr;    // Exit: the quit question, then the end
    QMenu *Cset = nullptr;      // Change Settings
    QAction *ct = nullptr;      // Change Time: the time dialog
    QAction *cd = nullptr;      // Change Date: the date dialog
    QAction *plist = nullptr;   // Change Phone List
    QMenu *TDisp = nullptr;     // Change Title Display: the caption options below
    QAction *Ptime = nullptr;   // present time, option 1
    QAction *Sw = nullptr;      // stopwatch, option 3
    QAction *AT = nullptr;      // alarm time, option 4
    QAction *Tmer = nullptr;    // countdown, option 2
    QAction *title = nullptr;   // fixed title, option 5
    QAction *dialing = nullptr; // Change Dialing: the port and the region numbers are dialed by
    QMenu *helpmnu = nullptr;   // Help (no access key)
    QAction *abouth = nullptr;  // About
    QAction *BHelp = nullptr;   // Help
};
