/*
 * Builds the phone list window's controls in one pass over a QMainWindow and leaves them in public
 * pointers for the window class to connect. The client area comes first because it is the parent
 * handed to every control, while the menus hang on the window's own menu bar. Positions are in
 * twips, and the focus order is set after the controls it names exist.
 */
#include "dialer/PhonelstForm.h"

#include "kit/AppIcon.h"
#include "kit/FormKit.h"
#include "kit/LineControl.h"
#include "kit/ListControl.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

using namespace FormKit;

void PhonelstForm::setupUi(QMainWindow *window)
{
    nameWindow(window, "Phonelst", QStringLiteral("Phone Number List"), phoneListIcon());

    central = addClientArea(window, 5265, 2985);
    addBackdrop(central, lightBlue);

    // The line first, so the list drawn over its place keeps its frame.
    Line1 = addLine(central, "Line1", 2640, 3000, 2640, 0);

    Label1 = addLabel(central, "Label1", "Name", twips(840, 0, 855, 255), Look::Plain);
    List1 = addList(central, "List1", twips(120, 240, 2535, 2205), "Names");
    Command4 = addButton(central, "Command4", "&Add", twips(120, 2520, 735, 375));
    Command5 = addButton(central, "Command5", "&Delete", twips(960, 2520, 735, 375));
    Command6 = addButton(central, "Command6", "Cha&nge", twips(1800, 2520, 735, 375));
    DialButton = addButton(central, "DialButton", "&Dial", twips(2760, 2520, 735, 375));
    Command1 = addButton(central, "Command1", "&Ok", twips(3600, 2520, 735, 375));
    Command2 = addButton(central, "Command2", "&Cancel", twips(4440, 2520, 735, 375));
    // Taking the four numbers as left, top, width and height, this list starts at 2640, 15 short
    // of List1's right edge at 120 + 2535 = 2655, so the frames overlap. Its own right edge, 2640
    // + 2535 = 5175, meets that of Command2 at 4440 + 735.
    List2 = addList(central, "List2", twips(2640, 240, 2535, 2205), "Phone numbers");
    Label2 = addLabel(central, "Label2", "Phone Number", twips(3120, 0, 1815, 255), Look::Plain);
    for (QLabel *label : {Label1, Label2}) {
        label->setFont(sansFont(12));
        fillBackground(label, lightBlue);
    }

    window->setCentralWidget(central);

    QMenuBar *bar = window->menuBar();
    filemnu = addMenu(bar, "filemnu", "&File");
    exitmnu = addItem(filemnu, "exitmnu", "E&xit");
    Makechange = addMenu(bar, "Makechange", "Change &List");
    ad = addItem(Makechange, "ad", "&Add Name and Number");
    de = addItem(Makechange, "de", "&Delete Name and Number");
    chnge = addItem(Makechange, "chnge", "&Change Name and/or Number");
    helpmnu = addBarCommand(bar, "helpmnu", "&Help");

    // List2 comes after the buttons, although it stands beside List1.
    FormKit::setTabOrder(
        {List1, Command4, Command5, Command6, DialButton, Command1, Command2, List2});
    List1->setFocus();

    placeClientArea(window, 2940, 2145);
}
