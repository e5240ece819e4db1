/*
 * Puts the computer's clock at a moment. The system's time service does it
 * where there is one (TimedateClient); where none runs and none can be
 * started, the clock is set directly, which needs the right to do so. Every
 * refusal comes back as a refused request with a reason; nothing else counts
 * as success.
 *
 * QtSystemClock works out the setting (ClockTarget) and calls this. The tests
 * hand in their own bus and a direct setter that must never be reached.
 */
#pragma once

#include "platform/clock/TimedateClient.h"
#include "services/ClockRequest.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class ClockSetter
{
public:
    // Where the clock is to go: to `moment`, worked out from the clock's reading `from`. A
    // relative setting moves the clock on by the span between the two at the moment the
    // system carries it out, so the time of day runs on however long the consent took; an
    // absolute one puts the clock at `moment` itself.
    struct Setting
    {
        QDateTime moment;
        QDateTime from;
        bool relative = false;
    };

    // Sets the clock to microseconds since the epoch, UTC, or moves it on by that many when
    // relative; false with a reason.
    using DirectSetter = std::function<bool(qint64 usec, bool relative, QString *error)>;

    ClockSetter(const QDBusConnection &bus, DirectSetter direct,
                int timeoutMs = TimedateClient::defaultTimeoutMs);

    // The system bus, and clock_settime as the direct setter.
    static ClockSetter forSystem();
    static bool setRealtimeClock(qint64 usec, bool relative, QString *error);

    std::unique_ptr<ClockRequest> set(const Setting &setting) const;

private:
    QDBusConnection m_bus;
    DirectSetter m_direct;
    int m_timeoutMs;
};
