/*
 * Builds the window in fixed twips: the port section on the left, the number section on the right,
 * and OK and Cancel at the bottom, with a gap of the caller's height kept free in between. The
 * controls are made first, since the buddies, the bands and the tab order all take pointers to
 * them. No signals are connected here.
 */
#include "dialer/DialingForm.h"

#include "kit/AppIcon.h"
#include "kit/Band.h"
#include "kit/FormKit.h"
#include "kit/ListControl.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormKit;

void DialingForm::setupUi(QDialog *window, int belowHeight)
{
    // belowHeight is the room for a section added later, starting at portSectionBottom. With 2520
    // the buttons stand 2640 twips below the port section; with 0, just 120.
    const int buttonsTop = portSectionBottom + belowHeight + 120;
    window->setObjectName("Dialing");
    window->setWindowTitle(QStringLiteral("Dialing"));
    window->setWindowIcon(appIcon());
    window->setFont(sansFont(9.75));
    // The window ends 120 twips below the buttons, which are 375 high.
    window->resize(pixels(clientWidth), pixels(buttonsTop + 375 + 120));

    PortLabel =
        addLabel(window, "PortLabel", "&Serial ports of this computer:", twips(120, 120, 4320, 255),
                 Look::Plain);
    PortList = addList(window, "PortList", twips(120, 360, 4320, 1215), "Serial ports");
    DeviceLabel = addLabel(window, "DeviceLabel",
                           "&Device of port 1 (COM1):", twips(120, 1680, 3000, 255), Look::Plain);
    DeviceField =
        addField(window, "DeviceField", "", twips(120, 1920, 3120, 375), "Device of port 1");
    CheckButton = addButton(window, "CheckButton", "C&heck", twips(3360, 1920, 1080, 375));
    // Starts empty and leaves room for several lines. It ends at 2400 + 735 = 3135 twips, so
    // portSectionBottom must not be smaller.
    CheckAnswer = addLabel(window, "CheckAnswer", "", twips(120, 2400, 4320, 735), Look::Plain);

    RegionLabel = addLabel(window, "RegionLabel",
                           "&Region of this phone line:", twips(4680, 120, 2520, 255), Look::Plain);
    RegionList = addCombo(window, "RegionList", twips(4680, 360, 2520, 375), "Region");
    PrefixLabel = addLabel(window, "PrefixLabel",
                           "&International prefix:", twips(4680, 840, 2520, 255), Look::Plain);
    PrefixField =
        addField(window, "PrefixField", "", twips(4680, 1080, 1080, 375), "International prefix");
    PrefixNote = addLabel(window, "PrefixNote", "", twips(5880, 1080, 1320, 735), Look::Plain);

    // The buttons line up with the right column: 4680 to 5880, a gap of 120, then 6000 to 7200.
    OKButton = addButton(window, "OKButton", "&OK", twips(4680, buttonsTop, 1200, 375));
    CancelButton = addButton(window, "CancelButton", "&Cancel", twips(6000, buttonsTop, 1200, 375));

    // The captions name their fields for the access keys and for screen readers.
    PortLabel->setBuddy(PortList);
    DeviceLabel->setBuddy(DeviceField);
    RegionLabel->setBuddy(RegionList);
    PrefixLabel->setBuddy(PrefixField);
    for (QLabel *label : {PortLabel, DeviceLabel, RegionLabel, PrefixLabel})
        label->setTextFormat(Qt::AutoText);
    // Read by its text, the answer itself.
    PrefixField->setMaxLength(16);

    // The two bands meet at 4560 without overlapping. The left column ends at 4440 and the right
    // one starts at 4680, so each keeps 120 twips from that edge; a control moved across it would
    // lie outside its own band.
    PortSection = new Band(window, QStringLiteral("Port 1"), twips(0, 0, 4560, portSectionBottom));
    PortSection->setObjectName("PortSection");
    PortSection->gather({PortLabel, PortList, DeviceLabel, DeviceField, CheckButton, CheckAnswer});
    NumberSection = new Band(window, QStringLiteral("Phone numbers"), twips(4560, 0, 2760, 2640));
    NumberSection->setObjectName("NumberSection");
    NumberSection->gather({RegionLabel, RegionList, PrefixLabel, PrefixField, PrefixNote});

    // Down the left column, then the right, then the buttons. Only controls made here are named,
    // so those of a section added below have no place in this order.
    FormKit::setTabOrder(
        {PortList, DeviceField, CheckButton, RegionList, PrefixField, OKButton, CancelButton});
    // Typing starts in the device field, though the port list comes first in the tab order.
    DeviceField->setFocus();
}
