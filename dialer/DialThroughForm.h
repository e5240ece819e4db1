/*
 * The Dialing window's section on the way a dial goes, laid out below the
 * port section: the choice of the way through, a Look button and the list of
 * what the chosen way has found, and on the right the fields of its own keys
 * (the modem, the phone, or baresip's control socket and SIP domain). Only
 * the controls are made here; DialThroughSetup gives them their behaviour.
 */
#pragma once

#include "kit/FormControls.h"

class DialThroughForm
{
public:
    // In twips, from the top of the section.
    static constexpr int height = 2520;

    // Adds the section to the window at top (the bottom of the sections above it); the
    // window has left room for it.
    void setupUi(QDialog *window, int top, int width);

    Band *ThroughSection = nullptr;
    QLabel *ThroughLabel = nullptr;
    QComboBox *ThroughList = nullptr;  // serial, ModemManager, KDE Connect, SIP
    QPushButton *LookButton = nullptr; // asks the chosen way what it finds
    QLabel *FoundLabel = nullptr;
    ListControl *FoundList = nullptr;
    QLabel *IdLabel = nullptr;        // names the key of the chosen way
    QLineEdit *IdField = nullptr;     // [Dialing] Modem, Phone or Sip
    QLabel *DomainLabel = nullptr;    // shown for SIP only
    QLineEdit *DomainField = nullptr; // [Dialing] SipDomain
    QLabel *IdNote = nullptr;         // what an empty field means
};
