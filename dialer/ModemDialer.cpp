#include "dialer/ModemDialer.h"

#include "dialer/DialRules.h"
#include "dialer/DoubleClickGuard.h"
#include "services/Beeper.h"
#include "services/CallBox.h"
#include "services/DialNumber.h"
#include "services/DialogService.h"
#include "services/EventLoop.h"
#include "timing/StopwatchTimer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString noNumberText = QStringLiteral("No phone number, try again!");

} // namespace

ModemDialer::ModemDialer(const DialerServices &services, const DialerControls &controls,
                         StopwatchTimer &stopwatch)
    : m_services(services)
    , m_controls(controls)
    , m_stopwatch(stopwatch)
    , m_serial(services.serial)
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
        m_services.dialogs.messageBox(backend().busyMessage(), MbOk);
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
        m_services.dialogs.messageBox(DialNumber::notValidText, MbOk);
        return;
    }

    DialBackend *chosen = m_source ? m_source() : nullptr;
    m_active = chosen ? chosen : &m_serial;
    m_savedText = m_controls.Text5->text();
    m_dialingText = QStringLiteral("Dialing") + Number;
    m_controls.Text5->setText(m_dialingText);
    m_dialing = true;
    m_endedWhileDialing = false;
    const QString endedWith = Dialproc(Number);
    restoreWindow();
    m_active = nullptr;
    if (m_endedWhileDialing)
        return;
    if (!endedWith.isEmpty())
        m_services.dialogs.messageBox(endedWith, MbOk);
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
    backend().cancelClicked();
}

void ModemDialer::endOfProgram()
{
    if (!m_dialing || m_endedWhileDialing)
        return;
    m_endedWhileDialing = true;
    hangUp();
    restoreWindow();
}

QString ModemDialer::Dialproc(const QString &number)
{
    DialBackend &line = *m_active;
    if (!line.dial(number)) {
        m_services.dialogs.messageBox(line.failure(), MbOk);
        return {};
    }
    if (!line.knowsAnswer())
        timeCall();

    QString endedWith;
    bool answered = false;
    bool moreNews = false;
    for (;;) {
        // News may come several at once (a ringing and an answer in one read): the rest is
        // taken without waiting for another event.
        if (moreNews)
            m_services.events.yield();
        else
            m_services.events.waitForEvents();
        if (programEnded())
            return {};
        const DialProgress news = line.takeProgress();
        moreNews = news.kind != DialProgress::Kind::None;
        if (news.kind == DialProgress::Kind::Ringing && !answered)
            showProgress(QStringLiteral("Ringing"));
        if (news.kind == DialProgress::Kind::Answered && !answered) {
            answered = true;
            if (line.knowsAnswer())
                timeCall();
            m_services.beeper.beep();
            if (!line.keepsCall() || !m_callBox) {
                m_services.dialogs.messageBox(line.answerText(), MbOk);
                if (programEnded())
                    return {};
                break;
            }
            showProgress(QStringLiteral("Answered"));
            m_callBox->open(line.answerText());
            m_boxOpen = true;
        }
        if (news.kind == DialProgress::Kind::Ended) {
            endedWith = news.message;
            break;
        }
        if (m_boxOpen && m_callBox->hungUp()) {
            line.cancel();
            break;
        }
        if (CancelFlag) {
            CancelFlag = false;
            line.cancel();
            break;
        }
    }
    // A Cancel pressed in the pass that brought the answer has nothing left to cancel, and
    // must not cancel the next dial at its first pass.
    CancelFlag = false;
    hangUp();
    return endedWith;
}

void ModemDialer::timeCall()
{
    if (m_controls.Check1->isChecked()) {
        m_stopwatch.Command5_Click();
        m_stopwatch.Command2_Click();
    }
}

void ModemDialer::showProgress(const QString &word)
{
    m_dialingText = word + Number;
    m_controls.Text5->setText(m_dialingText);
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
    if (m_boxOpen) {
        m_boxOpen = false;
        m_callBox->close();
    }
    backend().finish();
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
