/*
 * Where the clock is to go when only its time of day or only its date is
 * changed. QtSystemClock works out the moment here, in the local time zone,
 * and hands it to ClockSetter. Kept apart so the zone rules can be tested with
 * any zone and any present moment.
 *
 * A wall time that the zone skips (the hour lost when summer time begins) is
 * refused; one that the zone shows twice (the hour repeated when it ends)
 * gives the occurrence nearer to the present moment.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

namespace ClockTarget {

// Today's date (as the zone sees it at `now`) at `time`.
std::optional<QDateTime> withTimeOfDay(const QDateTime &now, const QTime &time,
                                       const QTimeZone &zone, QString *error);
// `date` at the zone's present time of day, to the millisecond.
std::optional<QDateTime> withDate(const QDateTime &now, const QDate &date, const QTimeZone &zone,
                                  QString *error);

} // namespace ClockTarget
