/*
 * Dialing through the modem on Comm1: DialB checks the number in Text5 and
 * hands it to Dialproc, which sends the dial command and waits, yielding to
 * the event loop, for the modem's "OK" or a cancel. A final result that
 * refuses the call (BUSY, NO CARRIER and the like) ends the attempt too: the
 * modem is hung up, the window restored, and then one message says what the
 * modem answered. The phone list window has DialB called once it has put its
 * number into Text5 and is gone; "Time Call" starts the stopwatch through its
 * own button handlers.
 *
 * Every attempt that got past the number check ends in restoreWindow(), with
 * the port closed, Dial back in its place and Text5 showing the number: after
 * the answer, a refusal, a cancel, a port that would not open, or the
 * program's end.
 *
 * The wait sleeps in the event loop until something happens (the modem
 * speaks, a button is pressed, the clock ticks), so a dial that waits for a
 * silent modem costs no processor time. Only one dial runs at a time: a
 * second one, started from the phone list while the first waits, is refused
 * as the busy port it is, and the first keeps its Cancel button and its
 * Text5. When the program ends during a dial, endOfProgram hangs the modem
 * up and closes the port, and the waiting loop leaves without doing more.
 */
#pragma once

#include "dialer/ModemAnswer.h"

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class Beeper;
class DialogService;
class EventLoop;
class SerialPort;
class StopwatchTimer;

// The services a dial uses: its messages, the port, the yield of the wait, and the beep
// when the modem has answered.
struct DialerServices
{
    DialogService &dialogs;
    SerialPort &serial;
    EventLoop &events;
    Beeper &beeper;
};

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
    ModemDialer(const DialerServices &services, const DialerControls &controls,
                StopwatchTimer &stopwatch);

    void DialB();
    void DialButton_Click();
    void CancelButton_Click();
    // The program is ending: a dial in progress hangs up ("ATH" + CR), closes the port and
    // puts the number back into Text5 at once, so whatever is saved at the end is the number.
    void endOfProgram();

    // True from the moment a checked number is shown as "Dialing..." until the window is
    // restored; DialB refuses to start another attempt meanwhile.
    bool dialing() const { return m_dialing; }
    // Runs each time an attempt that was dialing is over and the window is restored (after
    // the message of a refusal, when the modem refused the call), unless the program ended
    // during it.
    void setDialEndedHandler(std::function<void()> handler) { m_dialEnded = std::move(handler); }
    // What the wait keeps of the modem's answer between pieces.
    const ModemAnswer &answer() const { return m_answer; }

    QString Number;
    bool CancelFlag = false;

private:
    // Returns the final result with which the modem refused the call, if it did.
    QByteArray Dialproc(const QString &number);
    void showDialButton();
    void showCancelButton();
    void hangUp();
    void restoreWindow();
    bool programEnded();

    DialerServices m_services;
    DialerControls m_controls;
    StopwatchTimer &m_stopwatch;
    ModemAnswer m_answer;
    QString m_savedText;
    QString m_dialingText;
    std::function<void()> m_dialEnded;
    bool m_dialing = false;
    bool m_endedWhileDialing = false;
};
