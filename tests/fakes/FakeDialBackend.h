#pragma once

#include "services/DialBackend.h"

#include <QList>
#include <QStringList>

// A way through that records the calls made to it and hands out scripted news, one piece
// per pass of the dialer's wait.
class FakeDialBackend : public DialBackend
{
public:
    bool dial(const QString &number) override
    {
        calls.append(QStringLiteral("dial ") + number);
        return !refuse;
    }
    DialProgress takeProgress() override
    {
        return news.isEmpty() ? DialProgress{} : news.takeFirst();
    }
    void cancelClicked() override { calls.append(QStringLiteral("cancelClicked")); }
    void cancel() override { calls.append(QStringLiteral("cancel")); }
    void finish() override { calls.append(QStringLiteral("finish")); }

    QString failure() const override { return QStringLiteral("No line."); }
    QString busyMessage() const override { return QStringLiteral("Line busy."); }
    QString answerText() const override { return QStringLiteral("Answered here."); }
    bool knowsAnswer() const override { return learnsAnswer; }
    bool keepsCall() const override { return keeps; }

    bool refuse = false;
    bool learnsAnswer = true;
    bool keeps = true;
    QList<DialProgress> news;
    QStringList calls;
};
