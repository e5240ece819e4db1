/*
 * The arithmetic of the countdown: which settings are accepted, the setting
 * in seconds, and how a remaining time splits into the four fields.
 */
#pragma once

#include <cstdint>
#include <optional>

namespace CountdownRules {

// The largest unit that is set may exceed its usual range; every unit below a
// set unit must stay within it. Negative values are refused.
bool settingAccepted(int days, int hours, int minutes, int seconds);

// The setting in seconds, or nothing when it is beyond 2147483647.
std::optional<std::int32_t> totalSeconds(int days, int hours, int minutes, int seconds);

struct Fields
{
    std::int64_t days;
    std::int64_t hours; // within the day when a day or more remains
    std::int64_t minutes;
    std::int64_t seconds;
};

// Splits a remaining time, each quotient rounded down.
Fields split(std::int64_t remaining);

} // namespace CountdownRules
