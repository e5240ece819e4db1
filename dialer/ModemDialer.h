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
 * The same flow dials through any DialBackend that the program hands it (a
 * modem of the system's modem service, the user's phone, a SIP account); the
 * serial modem is the one it has by itself. A backend that learns of the
 * answer starts "Time Call" then, and shows "Ringing" while the far end
 * rings; one that keeps the call on this computer shows a box with Hang Up
 * for as long as the call is up.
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
#include "dialer/SerialDialBackend.h"

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class Beeper;
class CallBox;
class DialBackend;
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
    const ModemAnswer &answer() const { return m_serial.answer(); }

    // Where each dial goes: asked at the start of every attempt; none, or a null backend,
    // dials through the serial modem. The box is shown while a backend keeps a call here.
    void setBackendSource(std::function<DialBackend *()> source) { m_source = std::move(source); }
    void setCallBox(CallBox *box) { m_callBox = box; }
    // The backend of the attempt under way, or the serial modem between attempts.
    DialBackend &backend() { return m_active ? *m_active : m_serial; }

    QString Number;
    bool CancelFlag = false;

private:
    // Returns the message with which the call ended, if it ended with one.
    QString Dialproc(const QString &number);
    void timeCall();
    void showProgress(const QString &word);
    void showDialButton();
    void showCancelButton();
    void hangUp();
    void restoreWindow();
    bool programEnded();

    DialerServices m_services;
    DialerControls m_controls;
    StopwatchTimer &m_stopwatch;
    SerialDialBackend m_serial;
    DialBackend *m_active = nullptr;
    std::function<DialBackend *()> m_source;
    CallBox *m_callBox = nullptr;
    bool m_boxOpen = false;
    QString m_savedText;
    QString m_dialingText;
    std::function<void()> m_dialEnded;
    bool m_dialing = false;
    bool m_endedWhileDialing = false;
};
