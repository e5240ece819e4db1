/*
 * Dialing through the modem on Comm1: DialB checks the number in Text5 and
 * hands it to Dialproc, which sends the dial command and waits, yielding to
 * the event loop, for the modem's "OK" or a cancel. The phone list window
 * calls DialB after it has put its number into Text5; "Time Call" starts the
 * stopwatch through its own button handlers.
 */
#pragma once

#include "shell/services/Services.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class StopwatchTimer;

struct DialerControls
{
    QLineEdit *Text5;
    QPushButton *DialButton;
    QPushButton *CancelButton;
    QCheckBox *Check1;
};

class ModemDialer
{
public:
    ModemDialer(const Services &services, const DialerControls &controls,
                StopwatchTimer &stopwatch);

    void DialB();
    void DialButton_Click();
    void CancelButton_Click();
    // The program is ending: a dial in progress hangs up ("ATH" + CR) and closes the port.
    void endOfProgram();

    // True while a dial attempt has the port.
    bool dialing() const { return m_dialing; }

    QString Number;
    bool CancelFlag = false;

private:
    void Dialproc(const QString &number);

    const Services &m_services;
    DialerControls m_controls;
    StopwatchTimer &m_stopwatch;
    bool m_dialing = false;
};
