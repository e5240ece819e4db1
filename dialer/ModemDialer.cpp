#include "dialer/ModemDialer.h"

#include "dialer/DialRules.h"
#include "dialer/DoubleClickGuard.h"
#include "services/Beeper.h"
#include "services/DialogService.h"
#include "services/EventLoop.h"
#include "services/SerialPort.h"
#include "timing/StopwatchTimer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString noNumberText = QStringLiteral("No phone number, try again!");
const QString notValidText = QStringLiteral("Not a valid phone number, try again!");
const QString portText =
    QStringLiteral("COM1: not available. Change the CommPort property to another port.");
const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");

QString refusedText(const QByteArray &finalResult)
{
    return QStringLiteral("The modem answered %1.").arg(QString::fromLatin1(finalResult));
}

const QByteArray escapeBytes = QByteArrayLiteral("+++");
const QByteArray hangUpBytes = QByteArrayLiteral("ATH\r");

} // namespace

ModemDialer::ModemDialer(const DialerServices &services, const DialerControls &controls,
                         StopwatchTimer &stopwatch)
    : m_services(services)
    , m_controls(controls)
    , m_stopwatch(stopwatch)
{
    // Dial stands where Cancel was: a double click on Cancel must not dial again.
    new DoubleClickGuard(m_controls.CancelButton, m_controls.DialButton);
}

void ModemDialer::DialB()
{
    if (m_dialing) {
        // The phone list has already put its number into Text5; the dial in
        // progress gets its display back and the new one is told the port is taken.
        m_controls.Text5->setText(m_dialingText);
        m_services.dialogs.messageBox(portText, MbOk);
        return;
    }

    Number = m_controls.Text5->text();
    if (Number.isEmpty()) {
        m_services.dialogs.messageBox(noNumberText, MbOk);
        return;
    }
    showCancelButton();
    if (!isDialableNumber(Number)) {
        showDialButton();
        m_services.dialogs.messageBox(notValidText, MbOk);
        return;
    }

    m_savedText = m_controls.Text5->text();
    m_dialingText = QStringLiteral("Dialing") + Number;
    m_controls.Text5->setText(m_dialingText);
    m_dialing = true;
    m_endedWhileDialing = false;
    const QByteArray refusal = Dialproc(Number);
    restoreWindow();
    if (m_endedWhileDialing)
        return;
    if (!refusal.isEmpty())
        m_services.dialogs.messageBox(refusedText(refusal), MbOk);
    // The program may have ended while the message waited.
    if (m_dialEnded && !m_services.events.ended())
        m_dialEnded();
}

void ModemDialer::DialButton_Click()
{
    DialB();
}

void ModemDialer::CancelButton_Click()
{
    CancelFlag = true;
    m_controls.CancelButton->setEnabled(false);
    m_controls.CancelButton->setVisible(false);
    m_controls.DialButton->setEnabled(true);
    m_controls.DialButton->setVisible(true);
    m_services.serial.output(escapeBytes);
}

void ModemDialer::endOfProgram()
{
    if (!m_dialing || m_endedWhileDialing)
        return;
    m_endedWhileDialing = true;
    hangUp();
    restoreWindow();
}

QByteArray ModemDialer::Dialproc(const QString &number)
{
    const QByteArray command = dialCommand(number);
    SerialPort &port = m_services.serial;

    // Past the opening, a failing step is skipped and the attempt goes on.
    if (!port.open()) {
        m_services.dialogs.messageBox(portText, MbOk);
        return {};
    }
    port.discardInput();
    port.output(command);
    if (m_controls.Check1->isChecked()) {
        m_stopwatch.Command5_Click();
        m_stopwatch.Command2_Click();
    }

    m_answer.clear();
    for (;;) {
        m_services.events.waitForEvents();
        if (programEnded())
            return {};
        const ModemAnswer::Heard heard =
            port.inBufferCount() != 0 ? m_answer.add(port.input()) : ModemAnswer::Heard::Nothing;
        if (heard == ModemAnswer::Heard::Ok) {
            m_services.beeper.beep();
            m_services.dialogs.messageBox(pickUpText, MbOk);
            if (programEnded())
                return {};
            break;
        }
        if (heard == ModemAnswer::Heard::Refusal)
            break;
        if (CancelFlag) {
            CancelFlag = false;
            port.output(escapeBytes);
            break;
        }
    }
    // A Cancel pressed in the pass that brought the answer has nothing left to cancel, and
    // must not cancel the next dial at its first pass.
    CancelFlag = false;
    hangUp();
    return m_answer.refusal();
}

void ModemDialer::showDialButton()
{
    m_controls.DialButton->setEnabled(true);
    m_controls.DialButton->setVisible(true);
    m_controls.CancelButton->setVisible(false);
    m_controls.CancelButton->setEnabled(false);
}

void ModemDialer::showCancelButton()
{
    m_controls.DialButton->setEnabled(false);
    m_controls.DialButton->setVisible(false);
    m_controls.CancelButton->setVisible(true);
    m_controls.CancelButton->setEnabled(true);
}

void ModemDialer::hangUp()
{
    m_services.serial.output(hangUpBytes);
    m_services.serial.close();
}

void ModemDialer::restoreWindow()
{
    if (!m_dialing)
        return;
    m_dialing = false;
    showDialButton();
    m_controls.Text5->setText(m_savedText);
}

bool ModemDialer::programEnded()
{
    // The end may come without a word to the dialer; it still hangs up.
    if (m_services.events.ended())
        endOfProgram();
    return m_endedWhileDialing;
}
