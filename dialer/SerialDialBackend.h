/*
 * The modem on Comm1 as a way through: the dial command goes out as typed,
 * the modem's "OK" is the answer (the user then picks up the handset and the
 * modem hangs up, the call going on through the handset), a final result
 * such as BUSY ends the attempt, and a cancel sends "+++" at the click and
 * again when the wait acts on it. Every attempt ends with "ATH" and a
 * carriage return, and the port closed.
 */
#pragma once

#include "dialer/ModemAnswer.h"
#include "services/DialBackend.h"

class SerialPort;

class SerialDialBackend : public DialBackend
{
public:
    explicit SerialDialBackend(SerialPort &port);

    bool dial(const QString &number) override;
    DialProgress takeProgress() override;
    void cancelClicked() override;
    void cancel() override;
    void finish() override;

    QString failure() const override;
    QString busyMessage() const override;
    QString answerText() const override;
    bool knowsAnswer() const override { return false; }
    bool keepsCall() const override { return false; }

    const ModemAnswer &answer() const { return m_answer; }

private:
    SerialPort &m_port;
    ModemAnswer m_answer;
};
