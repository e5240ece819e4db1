/*
 * Finds the moment at which a zone's clock shows a wanted date and time. Both public functions
 * take the half that is not given from the present moment as seen in the zone, then let nearest()
 * choose among the moments that momentsAt() finds. An empty result always means a refusal, with
 * the reason in the error string if the caller passed one.
 */
#include "platform/clock/ClockTarget.h"

#include <QList>

#include <algorithm>

namespace ClockTarget {

namespace {

// Every moment at which the zone's clock reads `date` `time`: none in a skipped hour,
// two in a repeated one. The offsets in force a day either side, and at the wall
// time itself, are all a transition near it can give.
QList<QDateTime> momentsAt(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    // The wall time is read as if it were UTC, and each offset tried is then subtracted. For 02:30
    // with offsets of one and two hours, the candidates are 01:30 and 00:30 UTC.
    const QDateTime wallAsUtc(date, time, QTimeZone::utc());
    QList<QDateTime> found;
    for (const qint64 days : {-1, 0, 1}) {
        const int offset = zone.offsetFromUtc(wallAsUtc.addDays(days));
        const QDateTime candidate = wallAsUtc.addSecs(-offset);
        const QDateTime shown = candidate.toTimeZone(zone);
        // Only a candidate that reads back as the wanted wall time counts, which rules out skipped
        // hours; on an ordinary day all three offsets agree and the moment is kept once.
        if (shown.date() == date && shown.time() == time && !found.contains(candidate))
            found.append(candidate);
    }
    return found;
}

std::optional<QDateTime> nearest(const QDateTime &now, const QDate &date, const QTime &time,
                                 const QTimeZone &zone, QString *error)
{
    const QList<QDateTime> moments = momentsAt(date, time, zone);
    if (moments.isEmpty()) {
        if (error) {
            *error = QStringLiteral("%1 %2 does not exist in time zone %3")
                         .arg(date.toString(Qt::ISODate), time.toString(Qt::ISODate),
                              QString::fromLatin1(zone.id()));
        }
        return std::nullopt;
    }
    // Past and future count alike, and on a tie min_element keeps the moment found first.
    const auto distance = [&now](const QDateTime &moment) { return qAbs(now.msecsTo(moment)); };
    return *std::min_element(
        moments.begin(), moments.end(),
        [&](const QDateTime &a, const QDateTime &b) { return distance(a) < distance(b); });
}

bool invalid(bool isInvalid, const char *what, QString *error)
{
    if (isInvalid && error)
        *error = QStringLiteral("invalid %1").arg(QLatin1String(what));
    return isInvalid;
}

} // namespace

std::optional<QDateTime> withTimeOfDay(const QDateTime &now, const QTime &time,
                                       const QTimeZone &zone, QString *error)
{
    if (invalid(!now.isValid(), "present moment", error) || invalid(!time.isValid(), "time", error))
        return std::nullopt;
    // The date must come from the zone: at 23:30 UTC, a zone one hour ahead is already on the next
    // day.
    return nearest(now, now.toTimeZone(zone).date(), time, zone, error);
}

std::optional<QDateTime> withDate(const QDateTime &now, const QDate &date, const QTimeZone &zone,
                                  QString *error)
{
    if (invalid(!now.isValid(), "present moment", error) || invalid(!date.isValid(), "date", error))
        return std::nullopt;
    return nearest(now, date, now.toTimeZone(zone).time(), zone, error);
}

} // namespace ClockTarget
