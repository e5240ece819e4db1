/*
 * A request to set the computer's clock, and in time its answer. Setting the
 * clock may wait for the system's consent (a password prompt), so SystemClock
 * hands one of these back at once and the clock dialogs wait for finished()
 * with the window still answering. Dropping the request is how a caller stops
 * waiting: a request that is destroyed never answers, whatever the system
 * then does with what was asked.
 */
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ClockRequest : public QObject
{
    Q_OBJECT

public:
    // One that has its answer already, for setters that answer at once.
    static std::unique_ptr<ClockRequest> answered(bool accepted, const QString &reason = {});

    bool isAnswered() const { return m_answered; }
    // Once answered: whether the clock was set, and why not when it was not.
    bool accepted() const { return m_accepted; }
    QString reason() const { return m_reason; }

    // For the setter: the answer. It is given once; a later one is ignored.
    void answer(bool accepted, const QString &reason = {});

signals:
    void finished();

private:
    bool m_answered = false;
    bool m_accepted = false;
    QString m_reason;
};
