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

class ClickLabel;
class LineControl;

class MainForm
{
public:
    void setupUi(QMainWindow *window);

    QWidget *central = nullptr;

    // Bands
    LineControl *Line4 = nullptr;
    LineControl *Line5 = nullptr;
    LineControl *Line2 = nullptr;
    LineControl *Line1 = nullptr;
    LineControl *Line3 = nullptr;

    // Clock band
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;

    // Dialer band
    QLabel *Label15 = nullptr;
    QLabel *Label14 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *DialButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QLineEdit *Text5 = nullptr;
    QPushButton *Command1 = nullptr;

    // Countdown timer band
    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command11 = nullptr;

    // Stopwatch band
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label10 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;

    // Alarm clock band
    QLabel *Label11 = nullptr;
    QPushButton *Command14 = nullptr;
    QPushButton *Command12 = nullptr;
    QLabel *Label12 = nullptr;
    ClickLabel *Label9 = nullptr;
    QPushButton *Command13 = nullptr;

    // Menus
    QMenu *File = nullptr;
    QAction *exit = nullptr;
    QMenu *Cset = nullptr;
    QAction *ct = nullptr;
    QAction *cd = nullptr;
    QAction *plist = nullptr;
    QMenu *TDisp = nullptr;
    QAction *Ptime = nullptr;
    QAction *Sw = nullptr;
    QAction *AT = nullptr;
    QAction *Tmer = nullptr;
    QAction *title = nullptr;
    QMenu *helpmnu = nullptr;
    QAction *abouth = nullptr;
    QAction *BHelp = nullptr;
};
