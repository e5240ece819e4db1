/*
 * The controls of the phone list window as they stand when it is created:
 * names, captions, rectangles, fonts, menus and the focus order. setupUi()
 * builds them on a QMainWindow with the form kit; Phonelst connects them to
 * its handlers. Nothing in here reacts to anything.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

class LineControl;
class ListControl;

class PhonelstForm
{
public:
    void setupUi(QMainWindow *window);

    QWidget *central = nullptr; // holds every control below the menu bar

    LineControl *Line1 = nullptr;      // the line between the two lists
    QLabel *Label1 = nullptr;          // "Name", over the names
    ListControl *List1 = nullptr;      // the names, one a record
    QPushButton *Command4 = nullptr;   // Add
    QPushButton *Command5 = nullptr;   // Delete
    QPushButton *Command6 = nullptr;   // Change
    QPushButton *DialButton = nullptr; // Dial: the number into Text5, then dial it
    QPushButton *Command1 = nullptr;   // Ok: the number into Text5
    QPushButton *Command2 = nullptr;   // Cancel
    ListControl *List2 = nullptr;      // the numbers, line for line beside the names
    QLabel *Label2 = nullptr;          // "Phone Number", over the numbers

    QMenu *filemnu = nullptr;    // File
    QAction *exitmnu = nullptr;  // File > Exit: closes the window
    QMenu *Makechange = nullptr; // Change List
    QAction *ad = nullptr;       // Add Name and Number
    QAction *de = nullptr;       // Delete Name and Number
    QAction *chnge = nullptr;    // Change Name and/or Number
    QAction *helpmnu = nullptr;  // Help: a menu-bar entry that is itself the command
};
