/*
 * The computer's real clock. Reading is all the timing code needs; the clock
 * dialogs set it. The moment to set is worked out in the local time zone
 * (ClockTarget) and handed to a setter, by default the system's time service
 * or the direct fallback (ClockSetter); tests hand in their own setter.
 */
#pragma once

#include "shell/services/SystemClock.h"

#include <functional>

class QtSystemClock : public SystemClock
{
public:
    // Puts the clock at a moment; false with a reason when that is refused.
    using Setter = std::function<bool(const QDateTime &moment, QString *error)>;

    // Without a setter, the system's: the system bus is reached only when the clock is set.
    explicit QtSystemClock(Setter setter = {});

    QDateTime nowPrecise() const override;
    bool setTimeOfDay(const QTime &time, QString *error) override;
    bool setDate(const QDate &date, QString *error) override;

private:
    Setter m_setter;
};
