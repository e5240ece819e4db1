/*
 * Keeps a delay of sleep while a countdown runs or an alarm is set, and uses it to book a wake-up
 * before the machine sleeps. Ticks renew the delay through update; the two sleep handlers book and
 * cancel the wake-up, with m_asleep marking the time between them.
 */
#include "timing/SleepGuard.h"

#include "services/SleepWatch.h"
#include "services/SystemClock.h"
#include "services/WakeAlarm.h"
#include "timing/AlarmDue.h"
#include "timing/CountdownTimer.h"

#include <QLabel>

namespace {

// In seconds. The next alarm is less than three days ahead, so only a long countdown can exceed
// this.
constexpr qint64 mostAhead = 8 * 24 * 60 * 60;

} // namespace

SleepGuard::SleepGuard(const SleepGuardServices &services, const SleepGuardControls &controls,
                       const CountdownTimer &countdown, std::function<void()> tickNow)
    : m_services(services)
    , m_controls(controls)
    , m_countdown(countdown)
    , m_tickNow(std::move(tickNow))
{
    m_services.sleep.setHandlers({[this] { goingToSleep(); }, [this] { wokenUp(); }});
}

SleepGuard::~SleepGuard()
{
    // The handlers capture this, so they go before the object does.
    m_services.sleep.setHandlers({});
    m_services.sleep.delaySleep(false);
    m_services.wake.cancel();
}

void SleepGuard::update()
{
    if (m_asleep)
        return;
    const bool delay = needed();
    // Asked once, when there is first something to wake for, so that a machine that cannot
    // be woken hears of it then.
    if (delay && !std::exchange(m_askedCanWake, true))
        m_services.wake.canWake();
    m_services.sleep.delaySleep(delay);
}

void SleepGuard::goingToSleep()
{
    m_asleep = true;
    if (needed()) {
        const QDateTime now = m_services.clock.now();
        const auto at = wakeTime(m_controls.Label9->text(), countdownEnd(), now);
        if (at && m_services.wake.canWake())
            m_services.wake.wakeAt(*at);
    }
    // Let go only after the booking, since sleep may follow at once.
    m_services.sleep.delaySleep(false);
}

void SleepGuard::wokenUp()
{
    m_services.wake.cancel();
    // Cleared before the tick, because update returns early while it is set.
    m_asleep = false;
    if (m_tickNow)
        m_tickNow();
    update();
}

std::optional<QDateTime> SleepGuard::wakeTime(const QString &alarmText,
                                              const std::optional<QDateTime> &countdownEnd,
                                              const QDateTime &now)
{
    std::optional<QDateTime> at = AlarmDue::nextStart(alarmText, now);
    if (countdownEnd && *countdownEnd > now && (!at || *countdownEnd < *at))
        at = countdownEnd;
    if (!at || now.secsTo(*at) > mostAhead)
        return std::nullopt;
    return at;
}

bool SleepGuard::needed()
{
    if (m_countdown.runtimer == 1)
        return true;
    const QString text = m_controls.Label9->text();
    // The text is parsed again only when it changes, not at every tick.
    if (text != m_readText) {
        m_readText = text;
        m_isAlarm = AlarmDue::isAlarmTime(text);
    }
    return m_isAlarm;
}

std::optional<QDateTime> SleepGuard::countdownEnd() const
{
    if (m_countdown.runtimer != 1)
        return std::nullopt;
    // Resume shifts Timertime, so pauses count: 300 seconds paused at 100 end 200 seconds after
    // resuming.
    return m_countdown.Timertime.addSecs(m_countdown.ttimer);
}
