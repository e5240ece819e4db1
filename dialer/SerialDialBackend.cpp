/*
 * Runs a dial attempt over the serial port: dial() opens it and sends the command, takeProgress()
 * feeds whatever has arrived into m_answer, and finish() hangs up and closes.
 */
#include "dialer/SerialDialBackend.h"

#include "dialer/DialRules.h"
#include "services/SerialPort.h"

namespace {

const QString portText =
    QStringLiteral("COM1: not available. Change the CommPort property to another port.");

const QByteArray escapeBytes = QByteArrayLiteral("+++");
const QByteArray hangUpBytes = QByteArrayLiteral("ATH\r");

} // namespace

SerialDialBackend::SerialDialBackend(SerialPort &port)
    : m_port(port)
{}

bool SerialDialBackend::dial(const QString &number)
{
    // Past the opening, a failing step is skipped and the attempt goes on.
    if (!m_port.open())
        return false;
    // Bytes left from before must go ahead of the command, or an old OK could pass for the answer
    // to this one.
    m_port.discardInput();
    m_port.output(dialCommand(number));
    m_answer.clear();
    return true;
}

DialProgress SerialDialBackend::takeProgress()
{
    // After a verdict, further calls report nothing, so an attempt yields Answered or Ended once,
    // until dial() clears m_answer.
    if (m_answer.heard() != ModemAnswer::Heard::Nothing || m_port.inBufferCount() == 0)
        return {};
    switch (m_answer.add(m_port.input())) {
    case ModemAnswer::Heard::Nothing:
        return {};
    case ModemAnswer::Heard::Ok:
        return {DialProgress::Kind::Answered, {}};
    case ModemAnswer::Heard::Refusal:
        break;
    }
    // A refusal alone gets here; its bytes are read as Latin-1, where each byte is one character.
    return {DialProgress::Kind::Ended,
            QStringLiteral("The modem answered %1.").arg(QString::fromLatin1(m_answer.refusal()))};
}

void SerialDialBackend::cancelClicked()
{
    m_port.output(escapeBytes);
}

void SerialDialBackend::cancel()
{
    m_port.output(escapeBytes);
}

void SerialDialBackend::finish()
{
    m_port.output(hangUpBytes);
    m_port.close();
}

QString SerialDialBackend::failure() const
{
    return portText;
}

QString SerialDialBackend::busyMessage() const
{
    // The port is taken by the dial under way.
    return portText;
}

QString SerialDialBackend::answerText() const
{
    return QStringLiteral("Please pick up the phone and Click OK");
}
