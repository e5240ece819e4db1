/*
 * Waking the computer from sleep at one time, for the alarm or the end of
 * the countdown. The program hands it the wake helper, a small program of
 * its own with the one privilege it needs; where the helper is missing or
 * may not set such a timer, the computer sleeps on, and the alarm relies on
 * ringing late when it wakes. Tests hand in a fake.
 */
#pragma once

#include <QDateTime>

class WakeAlarm
{
public:
    virtual ~WakeAlarm() = default;

    // Whether this computer can be woken. Where it cannot, the first answer says so once,
    // as a quiet line on standard error.
    virtual bool canWake() = 0;
    // Wakes the computer at that instant, in place of a wake set before; false when that
    // cannot be set up.
    virtual bool wakeAt(const QDateTime &at) = 0;
    // No wake, or no more: the computer is awake again.
    virtual void cancel() = 0;
};
