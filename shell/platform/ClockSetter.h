/*
 * Puts the computer's clock at a moment. The system's time service does it
 * where there is one (TimedateClient); where none runs and none can be
 * started, the clock is set directly, which needs the right to do so. Every
 * refusal comes back as false with a reason; nothing else counts as success.
 *
 * QtSystemClock works out the moment (ClockTarget) and calls this. The tests
 * hand in their own bus and a direct setter that must never be reached.
 */
#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QString>

#include <functional>

class ClockSetter
{
public:
    // Sets the clock to microseconds since the epoch, UTC; false with a reason.
    using DirectSetter = std::function<bool(qint64 usecUtc, QString *error)>;

    ClockSetter(const QDBusConnection &bus, DirectSetter direct);

    // The system bus, and clock_settime as the direct setter.
    static ClockSetter forSystem();
    static bool setRealtimeClock(qint64 usecUtc, QString *error);

    bool set(const QDateTime &moment, QString *error) const;

private:
    QDBusConnection m_bus;
    DirectSetter m_direct;
};
