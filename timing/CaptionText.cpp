#include "timing/CaptionText.h"

#include "services/Conversions.h"

namespace {

// A field that is not a number cannot be zero: the caption then shows the
// fuller form, which includes the odd field as it stands.
bool readsZero(const QString &field)
{
    const auto value = Conversions::textToNumber(field);
    return value && *value == 0.0;
}

} // namespace

QString countdownCaption(const QString &days, const QString &hours, const QString &minutes,
                         const QString &seconds)
{
    if (readsZero(days) && readsZero(hours))
        return QStringLiteral("Timer : ") + minutes + u':' + seconds;
    if (readsZero(days))
        return QStringLiteral("Timer : ") + hours + u':' + minutes + u':' + seconds;
    return QStringLiteral("Timer:") + days + QStringLiteral("Days,") + hours + u':' + minutes +
           u':' + seconds;
}

QString captionText(int opt, const CaptionSources &sources)
{
    switch (opt) {
    case 1:
        return QStringLiteral("Time : ") + sources.timeText;
    case 2:
        return countdownCaption(sources.days, sources.hours, sources.minutes, sources.seconds);
    case 3:
        return QStringLiteral("Stop : ") + sources.stopwatch;
    case 4:
        return QStringLiteral("Alarm : ") + sources.alarm;
    case 5:
        return QStringLiteral("StopWatch, Timer v1");
    default:
        return QString();
    }
}
