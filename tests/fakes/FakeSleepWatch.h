#pragma once

#include "services/SleepWatch.h"

// Keeps whether the program wants sleep delayed, and plays the system's sleep and wake.
class FakeSleepWatch : public SleepWatch
{
public:
    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    void delaySleep(bool wanted) override { delaying = wanted; }

    void sleep()
    {
        if (m_handlers.goingToSleep)
            m_handlers.goingToSleep();
    }
    void wake()
    {
        if (m_handlers.wokenUp)
            m_handlers.wokenUp();
    }

    bool delaying = false;

private:
    Handlers m_handlers;
};
