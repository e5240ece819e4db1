/*
 * The computer's sleep, as the program meets it: the program may ask that
 * sleep wait for it (a delay, never a block: the system goes to sleep once
 * the program lets go, or after its own short limit), and it hears when the
 * computer is about to sleep and when it has woken. The program hands it
 * logind on the system bus; where there is none it hears nothing and delays
 * nothing, and every clock rule works as before. Tests hand in a fake, or
 * logind's stand-in on a private bus.
 */
#pragma once

#include <functional>

class SleepWatch
{
public:
    struct Handlers
    {
        // The computer is about to sleep; the delay, if held, is let go of afterwards.
        std::function<void()> goingToSleep;
        std::function<void()> wokenUp;
    };

    virtual ~SleepWatch() = default;

    virtual void setHandlers(Handlers handlers) = 0;
    // While wanted, the system's sleep waits until goingToSleep has run.
    virtual void delaySleep(bool wanted) = 0;
};
