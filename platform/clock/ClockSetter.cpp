/*
 * Checks a setting, turns it into microseconds and chooses who carries it out. The time service
 * answers its request later, while the direct setter runs within set() and its request comes back
 * already answered. Once the service is found available its answer is final: a refusal there does
 * not lead to the direct setter.
 */
#include "platform/clock/ClockSetter.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

// The system clock counts from 1970 onwards, in microseconds that fit a 64-bit count.
bool clockCanHold(const QDateTime &moment)
{
    // Leaves room for the multiplication by 1000 in set(); as both ends of a relative span lie
    // between 0 and this limit, their difference fits too.
    constexpr qint64 maxMsecs = std::numeric_limits<qint64>::max() / 1000;
    // An invalid moment becomes -1 and so fails the same test as one before 1970.
    const qint64 msecs = moment.isValid() ? moment.toMSecsSinceEpoch() : -1;
    return msecs >= 0 && msecs <= maxMsecs;
}

} // namespace

ClockSetter::ClockSetter(const QDBusConnection &bus, DirectSetter direct, int timeoutMs)
    : m_bus(bus)
    , m_direct(std::move(direct))
    , m_timeoutMs(timeoutMs)
{}

ClockSetter ClockSetter::forSystem()
{
    return ClockSetter(QDBusConnection::systemBus(), &ClockSetter::setRealtimeClock);
}

bool ClockSetter::setRealtimeClock(qint64 usec, bool relative, QString *error)
{
    const auto fail = [error](const char *call) {
        // Saved first, because building the strings below may change errno.
        const int code = errno;
        if (error)
            *error = QLatin1String(call) + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    qint64 usecUtc = usec;
    bool outOfRange = false;
    if (relative) {
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
            return fail("clock_gettime");
        const qint64 nowUsec = qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
        // The span may be negative: with the clock at 5 s, a move of -7 s gives -2000000, refused
        // below like an overflow.
        outOfRange = __builtin_add_overflow(usec, nowUsec, &usecUtc);
    }
    if (outOfRange || usecUtc < 0) {
        if (error)
            *error = QStringLiteral("the system clock cannot hold that moment");
        return false;
    }
    timespec ts{};
    // With negatives refused above, 1500000 splits into 1 s and 500000000 ns, and the nanoseconds
    // stay below one second.
    ts.tv_sec = static_cast<time_t>(usecUtc / 1000000);
    ts.tv_nsec = static_cast<long>(usecUtc % 1000000) * 1000;
    if (::clock_settime(CLOCK_REALTIME, &ts) != 0)
        return fail("clock_settime");
    return true;
}

std::unique_ptr<ClockRequest> ClockSetter::set(const Setting &setting) const
{
    if (!clockCanHold(setting.moment) || (setting.relative && !clockCanHold(setting.from)))
        return ClockRequest::answered(false,
                                      QStringLiteral("the system clock cannot hold that moment"));

    const qint64 usec = (setting.relative ? setting.from.msecsTo(setting.moment)
                                          : setting.moment.toMSecsSinceEpoch()) *
                        1000;
    const TimedateClient timedate(m_bus, m_timeoutMs);
    if (timedate.isAvailable())
        return timedate.setTime(usec, setting.relative);
    QString error;
    const bool accepted = m_direct(usec, setting.relative, &error);
    return ClockRequest::answered(accepted, error);
}
