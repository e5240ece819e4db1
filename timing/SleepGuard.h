/*
 * The alarm and the countdown across the computer's sleep. While an alarm is
 * set or a countdown runs, the guard asks that sleep wait for the program
 * (a delay, never a block). As the computer goes to sleep it sets the wake
 * for the sooner of the next alarm minute and the countdown's end, and then
 * lets sleep go on; on waking it ends the wake, runs a clock tick at once
 * (which rings or reports what the sleep stepped over) and asks for the
 * delay again. The main window's clock tick calls update() at its end.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

class CountdownTimer;
class SleepWatch;
class SystemClock;
class WakeAlarm;

struct SleepGuardServices
{
    const SystemClock &clock;
    SleepWatch &sleep;
    WakeAlarm &wake;
};

struct SleepGuardControls
{
    const QLabel *Label9; // the alarm text
};

class SleepGuard
{
public:
    // tickNow runs the clock tick, for the tick at the wake.
    SleepGuard(const SleepGuardServices &services, const SleepGuardControls &controls,
               const CountdownTimer &countdown, std::function<void()> tickNow);
    // Lets go of the delay and the wake, and hears no more of the sleep.
    ~SleepGuard();
    SleepGuard(const SleepGuard &) = delete;
    SleepGuard &operator=(const SleepGuard &) = delete;

    // Takes or lets go of the delay as the alarm and the countdown now need it.
    void update();
    void goingToSleep();
    void wokenUp();

    // The instant to wake the computer at: the sooner of the next start of the alarm's minute
    // and a running countdown's end, if it lies after now and within the eight days a wake
    // can be set for.
    static std::optional<QDateTime> wakeTime(const QString &alarmText,
                                             const std::optional<QDateTime> &countdownEnd,
                                             const QDateTime &now);

private:
    bool needed();
    std::optional<QDateTime> countdownEnd() const;

    SleepGuardServices m_services;
    SleepGuardControls m_controls;
    const CountdownTimer &m_countdown;
    std::function<void()> m_tickNow;
    // Between going to sleep and waking no delay is taken: it would hold up the sleep itself.
    bool m_asleep = false;
    bool m_askedCanWake = false;
    // Whether the alarm text last read is an alarm time, kept, since the tick asks every second.
    std::optional<QString> m_readText;
    bool m_isAlarm = false;
};
