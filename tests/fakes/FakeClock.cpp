/*
 * Both setters count the request before looking at refuse, and each replaces only its own half of
 * the held date-time, so a refused request is counted but leaves the clock unchanged.
 */
#include "FakeClock.h"

#include "services/ClockRequest.h"

FakeClock::FakeClock(const QDateTime &start)
    : m_now(start)
{}

std::unique_ptr<ClockRequest> FakeClock::setTimeOfDay(const QTime &time)
{
    ++setCalls;
    if (refuse)
        return ClockRequest::answered(false, QStringLiteral("refused by the fake clock"));
    m_now.setTime(time); // in the clock's own zone
    return ClockRequest::answered(true);
}

std::unique_ptr<ClockRequest> FakeClock::setDate(const QDate &date)
{
    ++setCalls;
    if (refuse)
        return ClockRequest::answered(false, QStringLiteral("refused by the fake clock"));
    m_now.setDate(date);
    return ClockRequest::answered(true);
}
