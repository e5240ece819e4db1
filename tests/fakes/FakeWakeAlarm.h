#pragma once

#include "services/WakeAlarm.h"

#include <QList>

#include <functional>

// Keeps the wakes it is asked for; able says whether this computer could be woken.
class FakeWakeAlarm : public WakeAlarm
{
public:
    bool canWake() override
    {
        ++asked;
        return able;
    }
    bool wakeAt(const QDateTime &at) override
    {
        if (!able)
            return false;
        wakes.append(at);
        if (onWake)
            onWake(at);
        return true;
    }
    void cancel() override { ++cancels; }

    bool able = true;
    int asked = 0;
    int cancels = 0;
    QList<QDateTime> wakes;
    std::function<void(const QDateTime &)> onWake; // runs as a wake is set
};
