/*
 * The controls of the Dialing window as they stand when it is created: names,
 * captions, rectangles, the two sections and the focus order. setupUi()
 * builds them on a QDialog with the form kit; DialingWindow connects them to
 * DialingSetup. Nothing in here reacts to anything.
 *
 * The port section fills the left of the window and the phone number section
 * the top right. Below them (from portSectionBottom down) the window leaves
 * room for the sections the window adds, as tall as setupUi() is told, and
 * OK and Cancel stand at the bottom right, under all of them.
 */
#pragma once

#include "kit/FormControls.h"

class DialingForm
{
public:
    // In twips, as the form kit counts.
    static constexpr int portSectionBottom = 3240;
    static constexpr int clientWidth = 7320;

    // belowHeight: how tall the sections below the port section are, in twips.
    void setupUi(QDialog *window, int belowHeight);

    // Port 1: the device the dialer opens
    Band *PortSection = nullptr;
    QLabel *PortLabel = nullptr;        // caption of the list
    ListControl *PortList = nullptr;    // the system's serial ports, each with its description
    QLabel *DeviceLabel = nullptr;      // caption of the device field
    QLineEdit *DeviceField = nullptr;   // the device path; a chosen port lands here
    QPushButton *CheckButton = nullptr; // opens the device and asks the modem for "AT"
    QLabel *CheckAnswer = nullptr;      // what the modem answered, or why it could not

    // How numbers that begin with "+" are dialed
    Band *NumberSection = nullptr;
    QLabel *RegionLabel = nullptr;    // caption of the region list
    QComboBox *RegionList = nullptr;  // the countries, each with its ISO 3166 code
    QLabel *PrefixLabel = nullptr;    // caption of the prefix field
    QLineEdit *PrefixField = nullptr; // the international prefix
    QLabel *PrefixNote = nullptr;     // the region's own prefix, for comparison

    QPushButton *OKButton = nullptr;     // saves what changed and closes
    QPushButton *CancelButton = nullptr; // closes, changing nothing
};
