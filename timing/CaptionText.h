/*
 * What the main window's caption reads for each caption option. The clock
 * tick gathers the texts from the controls and writes the result every second.
 */
#pragma once

#include <QString>

struct CaptionSources
{
    QString timeText; // present time of day in "Medium time"
    QString days;     // the four countdown fields, as they stand
    QString hours;
    QString minutes;
    QString seconds;
    QString stopwatch; // the stopwatch display
    QString alarm;     // the alarm text
};

// 1 present time, 2 countdown, 3 stopwatch, 4 alarm, 5 fixed title; anything else is empty.
QString captionText(int opt, const CaptionSources &sources);

// The countdown's caption: minutes and seconds, hours too when there are some,
// and days when there are some. The field texts go in as they stand.
QString countdownCaption(const QString &days, const QString &hours, const QString &minutes,
                         const QString &seconds);
