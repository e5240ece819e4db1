/*
 * What the ways through whose call stays with this computer share (a modem
 * the modem service owns, a SIP account): they learn of the answer, the box
 * on the answer offers Hang Up, and the news of the call, coming from a bus
 * or a socket, is queued as it arrives for the dialer's wait to take one at
 * a time. The end of the call is told once.
 */
#pragma once

#include "services/DialBackend.h"

#include <QList>

class KeptCallBackend : public DialBackend
{
public:
    DialProgress takeProgress() override
    {
        return m_news.isEmpty() ? DialProgress{} : m_news.takeFirst();
    }
    void cancelClicked() override {}

    QString failure() const override { return m_failure; }
    QString answerText() const override
    {
        return QStringLiteral("The call is up. Click Hang Up to end it.");
    }
    bool knowsAnswer() const override { return true; }
    bool keepsCall() const override { return true; }

protected:
    void tell(DialProgress::Kind kind) { m_news.append({kind, {}}); }
    // Only the first end of an attempt is news; whatever reports it later is told nothing.
    void ended(const QString &message)
    {
        if (m_ended)
            return;
        m_ended = true;
        m_news.append({DialProgress::Kind::Ended, message});
    }
    // A new attempt: nothing of the last one is news, and it has neither ended nor hung up.
    void startAttempt()
    {
        forgetNews();
        m_hungUp = m_ended = false;
    }
    // An attempt that is over: what was not taken is no news any more.
    void forgetNews() { m_news.clear(); }

    QString m_failure;
    bool m_hungUp = false;
    bool m_ended = false;

private:
    QList<DialProgress> m_news;
};
