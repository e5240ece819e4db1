/*
 * The computer's real clock. Reading is all the timing code needs; the clock
 * dialogs set it. The setting is worked out in the local time zone
 * (ClockTarget) and handed to a setter, by default the system's time service
 * or the direct fallback (ClockSetter); tests hand in their own setter.
 *
 * A new time of day is set as that moment, to the minute the user chose. A
 * new date is set as a move by the span from the present moment to the same
 * time of day on that date, so that the seconds a password prompt takes are
 * not lost from the clock.
 */
#pragma once

#include "platform/clock/ClockSetter.h"
#include "services/SystemClock.h"

#include <functional>

class QtSystemClock : public SystemClock
{
public:
    // Carries a setting out; the request answers once the system has.
    using Setter = std::function<std::unique_ptr<ClockRequest>(const ClockSetter::Setting &)>;

    // Without a setter, the system's: the system bus is reached only when the clock is set.
    explicit QtSystemClock(Setter setter = {});

    QDateTime nowPrecise() const override;
    std::unique_ptr<ClockRequest> setTimeOfDay(const QTime &time) override;
    std::unique_ptr<ClockRequest> setDate(const QDate &date) override;

private:
    Setter m_setter;
};
