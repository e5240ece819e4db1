/*
 * The computer's real clock for a test or a benchmark that needs real time to
 * pass (a clock that ticks on while a box waits, a tick's lag behind the
 * second) and must never set the time: a setting stops the run at once,
 * before any time service or the direct setter is reached. Root may set the
 * clock on a test machine, so nothing here leaves it to the system's setter.
 */
#pragma once

#include "platform/clock/QtSystemClock.h"

#include <QtGlobal>

inline QtSystemClock readingClock()
{
    return QtSystemClock([](const ClockSetter::Setting &) -> std::unique_ptr<ClockRequest> {
        qFatal("a test or benchmark tried to set the real clock");
    });
}
