/*
 * The stopwatch display: hours without limit or leading zero, then two-digit
 * minutes and seconds ("0:05:07", "25:00:00"). The reset text, with its two
 * leading blanks, is a different text on purpose: the running display never
 * starts with a blank.
 */
#pragma once

#include <QString>

#include <cstdint>

inline const QString &stopwatchResetText()
{
    static const QString text = QStringLiteral("  0:00:00");
    return text;
}

// elapsedSeconds is not negative.
QString stopwatchText(std::int64_t elapsedSeconds);
