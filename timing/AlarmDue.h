/*
 * When the daily alarm is due, as plain rules on its text and the clock's
 * readings. The alarm rings in the minutes whose "Medium time" equals its
 * text; these rules find the last such minute before a reading (to tell
 * whether the ticks stepped over it, as they do while the computer sleeps)
 * and the next one after it (the time to wake the computer for). A text that
 * is not exactly a "Medium time" never rings, so it is never due either.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace AlarmDue {

// Minutes after its time within which a missed alarm still rings, when the settings hold none.
constexpr int defaultRingLateMinutes = 10;

// The [Alarm] RingLate key: whole minutes, 0 for never. What is no such number gives the
// default; more than a day is a day.
int ringLateMinutes(const QString &stored);

// Whether the text is an alarm time: exactly a "Medium time", which the alarm test can match.
bool isAlarmTime(const QString &alarmText);
// The start of the last alarm minute that has ended by now.
std::optional<QDateTime> lastEnded(const QString &alarmText, const QDateTime &now);
// The start of the first alarm minute after now.
std::optional<QDateTime> nextStart(const QString &alarmText, const QDateTime &now);

// The start of an alarm minute that began after the previous tick and has ended by now: the
// ticks stepped over it.
std::optional<QDateTime> steppedOver(const QString &alarmText, const QDateTime &previousTick,
                                     const QDateTime &now);
// Whether a stepped-over alarm minute still rings at now: within ringLate minutes of its start.
bool ringsLate(const QDateTime &due, const QDateTime &now, int ringLate);

} // namespace AlarmDue
