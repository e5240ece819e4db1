#include "timing/AlarmDue.h"

#include "services/Conversions.h"

namespace AlarmDue {

namespace {

constexpr int minutesPerDay = 24 * 60;

std::optional<QTime> alarmTime(const QString &alarmText, int year)
{
    const auto time = Conversions::textToTimeOfDay(alarmText, year);
    // Only the form the alarm test compares with rings.
    if (!time || Conversions::formatMediumTime(*time) != alarmText)
        return std::nullopt;
    return time;
}

// The alarm minute on that day in now's zone, if the day has one: daylight saving may
// skip it.
std::optional<QDateTime> onDay(const QDate &day, const QTime &time, const QString &alarmText,
                               const QDateTime &now)
{
    QDateTime start = now; // in now's zone
    start.setDate(day);
    start.setTime(time);
    if (!start.isValid() || Conversions::formatMediumTime(start) != alarmText)
        return std::nullopt;
    return start;
}

} // namespace

bool isAlarmTime(const QString &alarmText)
{
    // The year matters for dates only, and an alarm time has none.
    return alarmTime(alarmText, 2000).has_value();
}

int ringLateMinutes(const QString &stored)
{
    bool ok = false;
    const int minutes = stored.trimmed().toInt(&ok);
    if (!ok || minutes < 0)
        return defaultRingLateMinutes;
    return std::min(minutes, minutesPerDay);
}

std::optional<QDateTime> lastEnded(const QString &alarmText, const QDateTime &now)
{
    const auto time = alarmTime(alarmText, now.date().year());
    if (!time)
        return std::nullopt;
    for (int back = 0; back <= 2; ++back) {
        const auto start = onDay(now.date().addDays(-back), *time, alarmText, now);
        if (start && start->addSecs(60) <= now)
            return start;
    }
    return std::nullopt;
}

std::optional<QDateTime> nextStart(const QString &alarmText, const QDateTime &now)
{
    const auto time = alarmTime(alarmText, now.date().year());
    if (!time)
        return std::nullopt;
    for (int ahead = 0; ahead <= 2; ++ahead) {
        const auto start = onDay(now.date().addDays(ahead), *time, alarmText, now);
        if (start && *start > now)
            return start;
    }
    return std::nullopt;
}

std::optional<QDateTime> steppedOver(const QString &alarmText, const QDateTime &previousTick,
                                     const QDateTime &now)
{
    // A whole minute fits between the two ticks only in a gap of more than a minute; the
    // ticks of every other second end here, before the text is read.
    if (!previousTick.isValid() || previousTick.secsTo(now) <= 60)
        return std::nullopt;
    const auto start = lastEnded(alarmText, now);
    if (!start || previousTick >= *start)
        return std::nullopt;
    return start;
}

bool ringsLate(const QDateTime &due, const QDateTime &now, int ringLate)
{
    return due.secsTo(now) <= qint64(ringLate) * 60;
}

} // namespace AlarmDue
