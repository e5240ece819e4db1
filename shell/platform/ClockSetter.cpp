/*
 * Sets the system clock through the timedate service when it is available, and otherwise through
 * the direct setter given at construction. set() checks the range and converts to microseconds
 * since 1970 in UTC, which both ways take.
 */
#include "shell/platform/ClockSetter.h"

#include "shell/platform/TimedateClient.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

ClockSetter::ClockSetter(const QDBusConnection &bus, DirectSetter direct)
    : m_bus(bus)
    , m_direct(std::move(direct))
{}

ClockSetter ClockSetter::forSystem()
{
    return ClockSetter(QDBusConnection::systemBus(), &ClockSetter::setRealtimeClock);
}

bool ClockSetter::setRealtimeClock(qint64 usecUtc, QString *error)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(usecUtc / 1000000);
    // 1500000 microseconds split into 1 second and 500000 * 1000 = 500000000 nanoseconds.
    ts.tv_nsec = static_cast<long>(usecUtc % 1000000) * 1000;
    if (::clock_settime(CLOCK_REALTIME, &ts) == 0)
        return true;
    // Saved first, as building the message may change errno.
    const int code = errno;
    if (error)
        *error = QStringLiteral("clock_settime: ") + QString::fromLocal8Bit(std::strerror(code));
    return false;
}

bool ClockSetter::set(const QDateTime &moment, QString *error) const
{
    // The largest value that can be multiplied by 1000 below without overflow.
    constexpr qint64 maxMsecs = std::numeric_limits<qint64>::max() / 1000;
    const qint64 msecs = moment.isValid() ? moment.toMSecsSinceEpoch() : -1;
    // The system clock counts from 1970 onwards.
    if (msecs < 0 || msecs > maxMsecs) {
        if (error)
            *error = QStringLiteral("the system clock cannot hold that moment");
        return false;
    }
    const qint64 usecUtc = msecs * 1000;
    const TimedateClient timedate(m_bus);
    // A failure of the service is final: the direct setter is not tried after it.
    if (timedate.isAvailable())
        return timedate.setTime(usecUtc, error);
    return m_direct(usecUtc, error);
}
