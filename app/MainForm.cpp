/*
 * Builds the whole main window in one pass of setupUi(), which must run before any of the member
 * pointers is used. Controls are placed by hand in twips on a client area of given size. Order
 * matters: a later sibling lies above an earlier one, and a control must exist before a band
 * gathers it or the focus order names it. The pointers are kept for the code that connects the
 * controls and are not deleted here.
 */
#include "app/MainForm.h"

#include "kit/AppIcon.h"
#include "kit/Band.h"
#include "kit/ClickLabel.h"
#include "kit/FormKit.h"
#include "kit/LineControl.h"
#include "timing/AlarmClock.h"
#include "timing/PauseCaptions.h"
#include "timing/StopwatchText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace FormKit;

void MainForm::setupUi(QMainWindow *window)
{
    nameWindow(window, "Zantorin", QStringLiteral("StopWatch, Timer v1.2"), appIcon());
    // Child widgets inherit this font where none is set on them; Check1 and Text5 get their own
    // below.
    window->setFont(sansFont(9.75));

    // A twip is 1/1440 inch, so 4440 by 5505 comes to 296 by 367 pixels at 96 dots per inch. The
    // full-width lines and the bands below repeat these numbers and must change with them.
    central = addClientArea(window, 4440, 5505);
    // The teal reaches every corner, however large the window grows.
    fillBackground(central, teal);

    // The lines first, so every control lies above them.
    Line4 = addLine(central, "Line4", 0, 0, 4440, 0);
    // This line and the next three stand at 600, 1560, 3000 and 4440, the same heights at which
    // the four bands start further down.
    Line5 = addLine(central, "Line5", 0, 600, 4440, 600);
    Line2 = addLine(central, "Line2", 0, 1560, 4440, 1560);
    Line1 = addLine(central, "Line1", 0, 3000, 4440, 3000);
    Line3 = addLine(central, "Line3", 0, 4440, 4440, 4440);

    Label3 = addLabel(central, "Label3", "Time :", twips(120, 120, 2055, 375), Look::Boxed);
    Label4 = addLabel(central, "Label4", "Date :", twips(2280, 120, 2055, 375), Look::Boxed);

    // The row fills the width without overlap: the caption ends at 840 + 2535 = 3375, where the
    // check box starts, and that ends at 3375 + 1065 = 4440.
    Label15 = addLabel(central, "Label15", "Dialer", twips(0, 720, 855, 375), Look::Heading);
    Label14 = addLabel(central, "Label14", " Prefix(Area Code)--Phone Number",
                       twips(840, 840, 2535, 255), Look::Caption);
    // From the end of the dialer caption to the window's right edge, which it used to pass.
    Check1 = addCheck(central, "Check1", "Time Call", twips(3375, 840, 1065, 255));
    Check1->setFont(captionFont());
    Check1->setChecked(true);
    // The box itself is filled with the theme's button colour; the indicator's frame is
    // drawn from the teal, and the text is fixed with it.
    fillBackground(Check1, teal);
    DialButton = addButton(central, "DialButton", "&Dial", twips(120, 1080, 735, 375));
    // Lies over the Dial button and stays out of sight until a call is being dialled.
    CancelButton = addButton(central, "CancelButton", "Cancel", twips(120, 1110, 735, 345));
    // Hidden and disabled are separate states, so code that brings Cancel up must reverse both.
    // Its bottom edge, 1110 + 345 = 1455, is also that of Dial (1080 + 375), which leaves 30 twips
    // of Dial uncovered at the top.
    CancelButton->setVisible(false);
    CancelButton->setEnabled(false);
    Text5 = addField(central, "Text5", "Phone Number", twips(960, 1080, 2175, 375), "Phone number");
    Text5->setFont(sansFont(8.25));
    Command1 = addButton(central, "Command1", "Change No.", twips(3240, 1080, 1095, 375));

    Label5 = addLabel(central, "Label5", "Timer", twips(0, 1680, 975, 375), Look::Heading);
    // The runs of spaces set the four words over the four fields, so another font or other field
    // positions need them adjusted.
    Label8 = addLabel(central, "Label8", "Days        Hours      Minutes  Seconds",
                      twips(1560, 1800, 2775, 255), Look::Caption);
    Label1 =
        addLabel(central, "Label1", "Timer Setting :", twips(120, 2040, 1335, 375), Look::Boxed);
    // The fields step by 720 and are 615 wide, which leaves gaps of 105; the last ends at 3720 +
    // 615 = 4335, the right edge that the button rows keep too.
    Text1 = addField(central, "Text1", "0", twips(1560, 2040, 615, 375), "Days");
    Text2 = addField(central, "Text2", "0", twips(2280, 2040, 615, 375), "Hours");
    Text3 = addField(central, "Text3", "0", twips(3000, 2040, 615, 375), "Minutes");
    Text4 = addField(central, "Text4", "0", twips(3720, 2040, 615, 375), "Seconds");
    // The marked letters differ from those of the stopwatch: "S&top" here and "St&op" there,
    // "&Reset" here and "R&eset" there. Two controls with the same access key in one window would
    // make it ambiguous, and neither would be clicked.
    Command10 = addButton(central, "Command10", "&Start", twips(120, 2520, 975, 375));
    Command6 = addButton(central, "Command6", "&Pause", twips(1200, 2520, 975, 375));
    Command9 = addButton(central, "Command9", "&Reset", twips(2280, 2520, 975, 375));
    Command11 = addButton(central, "Command11", "S&top", twips(3360, 2520, 975, 375));

    Label6 = addLabel(central, "Label6", "Stop Watch", twips(0, 3120, 1815, 375), Look::Heading);
    Label7 = addLabel(central, "Label7", "  Time                    Lap Time",
                      twips(2040, 3240, 2055, 255), Look::Caption);
    Command2 = addButton(central, "Command2", "St&art Stop Watch", twips(120, 3480, 1575, 375));
    // This text, the pause caption below and the alarm's "not set" text come from the timing code,
    // so a change of wording there shows here as well.
    Label2 = addLabel(central, "Label2", stopwatchResetText(), twips(1800, 3480, 1215, 375),
                      Look::Display);
    Label10 = addLabel(central, "Label10", " 0:00:00", twips(3120, 3480, 1215, 375), Look::Display);
    Command3 = addButton(central, "Command3", "&Lap/Reset", twips(120, 3960, 975, 375));
    Command7 = addButton(central, "Command7", pauseCaption(), twips(1200, 3960, 975, 375));
    Command4 = addButton(central, "Command4", "St&op", twips(2280, 3960, 975, 375));
    Command5 = addButton(central, "Command5", "R&eset", twips(3360, 3960, 975, 375));

    Label11 = addLabel(central, "Label11", "Alarm Clock", twips(0, 4560, 1935, 375), Look::Heading);
    Command14 = addButton(central, "Command14", "Set", twips(2280, 4560, 975, 375));
    Command12 = addButton(central, "Command12", "Stop", twips(3360, 4560, 975, 375));
    Label12 = addLabel(central, "Label12", "Alarm Time:", twips(120, 5040, 1455, 375), Look::Boxed);
    // A plain QLabel has no click signal, hence the ClickLabel type for this one display.
    Label9 = addLabel<ClickLabel>(central, "Label9", AlarmClock::notSetText(),
                                  twips(1680, 5040, 1575, 375), Look::Display);
    Command13 = addButton(central, "Command13", "Snooze(&5)", twips(3360, 5040, 975, 375));

    // Each tool's controls grouped under its heading, for screen readers; nothing moves.
    DialerBand = new Band(central, QStringLiteral("Dialer"), twips(0, 600, 4440, 960));
    // The constructor is given only the title, so the object name is set separately, here and for
    // the other bands.
    DialerBand->setObjectName("DialerBand");
    // A control added to a band must be created above and listed here too, or it stays outside the
    // group. The clock labels and the lines belong to no group.
    DialerBand->gather({Label15, Label14, Check1, DialButton, CancelButton, Text5, Command1});
    TimerBand = new Band(central, QStringLiteral("Timer"), twips(0, 1560, 4440, 1440));
    TimerBand->setObjectName("TimerBand");
    TimerBand->gather({Label5, Label8, Label1, Text1, Text2, Text3, Text4, Command10, Command6,
                       Command9, Command11});
    StopWatchBand = new Band(central, QStringLiteral("Stop Watch"), twips(0, 3000, 4440, 1440));
    StopWatchBand->setObjectName("StopWatchBand");
    StopWatchBand->gather(
        {Label6, Label7, Command2, Label2, Label10, Command3, Command7, Command4, Command5});
    // The bands meet without gaps: 600 + 960 = 1560, 1560 + 1440 = 3000, 3000 + 1440 = 4440, and
    // 4440 + 1065 = 5505, the height of the client area.
    AlarmBand = new Band(central, QStringLiteral("Alarm Clock"), twips(0, 4440, 4440, 1065));
    AlarmBand->setObjectName("AlarmBand");
    AlarmBand->gather({Label11, Command14, Command12, Label12, Label9, Command13});

    // From here the window owns central and deletes it with its children, after which the member
    // pointers must not be used.
    window->setCentralWidget(central);

    QMenuBar *bar = window->menuBar();
    File = addMenu(bar, "File", "&File");
    exit = addItem(File, "exit", "E&xit");

    Cset = addMenu(bar, "Cset", "&Change Settings");
    ct = addItem(Cset, "ct", "Change &Time");
    cd = addItem(Cset, "cd", "Change &Date");
    plist = addItem(Cset, "plist", "Change &Phone List");
    TDisp = Cset->addMenu(QStringLiteral("Change Title Display"));
    TDisp->setObjectName("TDisp");
    // Each option can carry a mark, but the marks are kept by hand rather than by a group.
    Ptime = addItem(TDisp, "Ptime", "&Present Time");
    Sw = addItem(TDisp, "Sw", "&Stop Watch");
    AT = addItem(TDisp, "AT", "&Alarm Time");
    Tmer = addItem(TDisp, "Tmer", "&Timer");
    title = addItem(TDisp, "title", "T&itle");
    for (QAction *option : {Ptime, Sw, AT, Tmer, title})
        option->setCheckable(true);
    dialing = addItem(Cset, "dialing", "Change Dia&ling");

    helpmnu = addMenu(bar, "helpmnu", "Help");
    abouth = addItem(helpmnu, "abouth", "&About");
    BHelp = addItem(helpmnu, "BHelp", "&Help");

    // Tab does not follow the layout from top to bottom: it goes through the timer, the stopwatch
    // and the alarm, and reaches the dialer last. Cancel has its place after Dial, but Qt skips it
    // while it is hidden or disabled.
    const QList<QWidget *> focusOrder = {
        Text1,     Text2,     Text3,    Text4,    Command10,  Command6,     Command9,
        Command11, Command2,  Command3, Command7, Command4,   Command5,     Command14,
        Command12, Command13, Text5,    Check1,   DialButton, CancelButton, Command1};
    FormKit::setTabOrder(focusOrder);
    // If the window is not active yet, Qt remembers this and gives the days field the focus on
    // activation.
    Text1->setFocus();

    placeClientArea(window, 3255, 1665);
}
