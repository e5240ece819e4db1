/*
 * Desktop notifications beside the beeps: one notice when the countdown runs
 * out and one when the alarm starts ringing, withdrawn when the user silences
 * it; and one, without a beep, for an alarm that the clock passed while the
 * computer slept, which stays until the user dismisses it. A notice can carry buttons (where the
 * notification server shows them), each running the very handler of the window's button it stands
 * for; a click on the notice itself brings the main window to the front. A missing notification
 * server is no error; the beeps go on regardless.
 */
#pragma once

#include "services/AppRequest.h"

#include <QList>
#include <QString>

#include <functional>

class Notifier
{
public:
    enum class Notice { Countdown, Alarm, MissedAlarm };

    // A button on a notice: a key that names it to the server, its label, and what it runs.
    // A button that runs nothing does what a click on the notice does.
    struct Action
    {
        QString key;
        QString label;
        std::function<void()> run;
    };
    // Runs when the user clicks a notice itself, with the token the server passed for
    // handing the focus over (empty where it passed none).
    using ClickHandler = std::function<void(const ActivationToken &token)>;

    virtual ~Notifier() = default;

    // Posts the notice with its buttons, replacing an earlier one of the same kind.
    virtual void post(Notice notice, const QString &summary, const QString &body,
                      const QList<Action> &actions) = 0;
    // Withdraws the notice if it is showing.
    virtual void withdraw(Notice notice) = 0;
    virtual void setClickHandler(ClickHandler handler) = 0;
};
