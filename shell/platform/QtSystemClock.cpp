/*
 * Reads the local time and sets the clock in two steps: ClockTarget combines the current moment
 * with the new time or date, then the setter applies the result.
 */
#include "shell/platform/QtSystemClock.h"

#include "shell/platform/ClockSetter.h"
#include "shell/platform/ClockTarget.h"

#include <QTimeZone>

QtSystemClock::QtSystemClock(Setter setter)
    : m_setter(std::move(setter))
{
    // An empty setter would throw when called, so the system's takes its place.
    if (!m_setter) {
        m_setter = [](const QDateTime &moment, QString *error) {
            return ClockSetter::forSystem().set(moment, error);
        };
    }
}

QDateTime QtSystemClock::nowPrecise() const
{
    return QDateTime::currentDateTime();
}

bool QtSystemClock::setTimeOfDay(const QTime &time, QString *error)
{
    const auto moment =
        ClockTarget::withTimeOfDay(nowPrecise(), time, QTimeZone::systemTimeZone(), error);
    // Without a moment the setter is not called and the result is false.
    return moment && m_setter(*moment, error);
}

bool QtSystemClock::setDate(const QDate &date, QString *error)
{
    const auto moment =
        ClockTarget::withDate(nowPrecise(), date, QTimeZone::systemTimeZone(), error);
    return moment && m_setter(*moment, error);
}
