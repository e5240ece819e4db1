/*
 * Splits a count of seconds into clock fields by whole-number division.
 */
#include "timing/StopwatchText.h"

#include "services/Conversions.h"

namespace {

QString twoDigits(std::int64_t value)
{
    const QString text = Conversions::intToText(value);
    return value < 10 ? QStringLiteral("0") + text : text;
}

} // namespace

QString stopwatchText(std::int64_t elapsedSeconds)
{
    const std::int64_t hours = elapsedSeconds / 3600;
    const std::int64_t minutes = elapsedSeconds / 60 - 60 * hours;
    // 3907 seconds give 1 hour, 65 - 60 = 5 minutes and 3907 - 3600 - 300 = 7 seconds: "1:05:07".
    const std::int64_t seconds = elapsedSeconds - 3600 * hours - 60 * minutes;
    return Conversions::intToText(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds);
}
