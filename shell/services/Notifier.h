/*
 * Desktop notifications beside the beeps: one notice when the countdown runs
 * out and one when the alarm starts ringing, withdrawn when the user silences
 * it. A missing notification server is no error; the beeps go on regardless.
 */
#pragma once

#include <QString>

class Notifier
{
public:
    enum class Notice { Countdown, Alarm };

    virtual ~Notifier() = default;

    // Posts the notice, replacing an earlier one of the same kind.
    virtual void post(Notice notice, const QString &summary, const QString &body) = 0;
    // Withdraws the notice if it is showing.
    virtual void withdraw(Notice notice) = 0;
};
