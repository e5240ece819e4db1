/*
 * Pure arithmetic for the countdown, with no control, clock or stored state.
 */
#include "timing/CountdownRules.h"

namespace {

// Division in C++ truncates toward zero, so an inexact quotient of unlike signs is lowered by one:
// -1 by 60 gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

namespace CountdownRules {

bool settingAccepted(int days, int hours, int minutes, int seconds)
{
    if (days < 0 || hours < 0 || minutes < 0 || seconds < 0)
        return false;
    if (hours > 23 && days > 0)
        return false;
    // Ninety minutes alone pass; one hour and ninety minutes do not.
    if (minutes > 59 && (hours > 0 || days > 0))
        return false;
    if (seconds > 59 && (minutes > 0 || hours > 0 || days > 0))
        return false;
    return true;
}

std::optional<std::int32_t> totalSeconds(int days, int hours, int minutes, int seconds)
{
    // Summed in double because 30000 days already make 2592000000 seconds, too many for 32 bits.
    const double total = 86400.0 * days + 3600.0 * hours + 60.0 * minutes + seconds;
    if (total > 2147483647.0 || total < -2147483648.0)
        return std::nullopt;
    return std::int32_t(total);
}

Fields split(std::int64_t remaining)
{
    const std::int64_t days = floorDiv(remaining, 86400);
    // Total hours, days included, until the return: 90061 gives 1 day, 25 hours, 1 minute, 1
    // second, returned as 1, 1, 1, 1.
    const std::int64_t hours = floorDiv(remaining, 3600);
    const std::int64_t minutes = floorDiv(remaining, 60) - 60 * hours;
    const std::int64_t seconds = remaining - 3600 * hours - 60 * minutes;
    return {days, hours - 24 * days, minutes, seconds};
}

} // namespace CountdownRules
