#include "platform/clock/QtSystemClock.h"

#include "platform/clock/ClockTarget.h"

#include <QTimeZone>

namespace {

template <typename Value>
using Target = std::optional<QDateTime> (*)(const QDateTime &now, const Value &value,
                                            const QTimeZone &zone, QString *error);

// The moment is worked out in the local zone; one the zone does not have is refused at once.
template <typename Value>
std::unique_ptr<ClockRequest> setTo(const QtSystemClock::Setter &setter, const QDateTime &now,
                                    const Value &value, Target<Value> target, bool relative)
{
    QString error;
    const std::optional<QDateTime> moment = target(now, value, QTimeZone::systemTimeZone(), &error);
    if (!moment)
        return ClockRequest::answered(false, error);
    return setter({*moment, now, relative});
}

} // namespace

QtSystemClock::QtSystemClock(Setter setter)
    : m_setter(std::move(setter))
{
    if (!m_setter) {
        m_setter = [](const ClockSetter::Setting &setting) {
            return ClockSetter::forSystem().set(setting);
        };
    }
}

QDateTime QtSystemClock::nowPrecise() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<ClockRequest> QtSystemClock::setTimeOfDay(const QTime &time)
{
    // The minute chosen, however long the system takes to consent.
    return setTo(m_setter, nowPrecise(), time, &ClockTarget::withTimeOfDay, false);
}

std::unique_ptr<ClockRequest> QtSystemClock::setDate(const QDate &date)
{
    // A move by the span to that date, so the time of day runs on through a slow consent.
    return setTo(m_setter, nowPrecise(), date, &ClockTarget::withDate, true);
}
