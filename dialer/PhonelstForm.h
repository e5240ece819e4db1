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
class QListWidget;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

class LineControl;

class PhonelstForm
{
public:
    void setupUi(QMainWindow *window);

    QWidget *central = nullptr;

    LineControl *Line1 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *DialButton = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QListWidget *List2 = nullptr;
    QLabel *Label2 = nullptr;

    QMenu *filemnu = nullptr;
    QAction *exitmnu = nullptr;
    QMenu *Makechange = nullptr;
    QAction *ad = nullptr;
    QAction *de = nullptr;
    QAction *chnge = nullptr;
    // A menu-bar entry that is itself the command.
    QAction *helpmnu = nullptr;
};
