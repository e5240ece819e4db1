#pragma once

#include "shell/services/Notifier.h"

#include <QMap>
#include <QString>

// Keeps the notices that are showing, and counts posts and withdrawals.
class FakeNotifier : public Notifier
{
public:
    void post(Notice notice, const QString &summary, const QString &body) override
    {
        showing.insert(notice, summary + QLatin1Char('\n') + body);
        ++posts;
    }
    void withdraw(Notice notice) override
    {
        if (showing.remove(notice))
            ++withdrawals;
    }

    QMap<Notice, QString> showing;
    int posts = 0;
    int withdrawals = 0;
};
