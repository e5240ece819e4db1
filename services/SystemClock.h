/*
 * The computer's clock. The timing code reads it to the second and measures
 * every span against it, as the seconds between two instants, so that a
 * daylight-saving change moves no span; the clock dialogs set it, and wait for
 * the answer through the ClockRequest they are handed. Tests hand in a fake.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>

class ClockRequest;

class SystemClock
{
public:
    virtual ~SystemClock() = default;

    // Local date and time, to the millisecond; used only to find second boundaries.
    virtual QDateTime nowPrecise() const = 0;

    // Sets the time of day and keeps the date. The request is refused, with a reason, when
    // the system refuses.
    virtual std::unique_ptr<ClockRequest> setTimeOfDay(const QTime &time) = 0;
    // Sets the date and keeps the time of day running on, however long the system takes to
    // consent. Refused, with a reason, when the system refuses.
    virtual std::unique_ptr<ClockRequest> setDate(const QDate &date) = 0;

    // Present date and time to the second. It stays the same instant as the reading: a
    // date-time rebuilt from its wall-clock fields would be ambiguous in the hour that repeats
    // when daylight saving ends, and every span is measured between two of these.
    QDateTime now() const
    {
        const QDateTime precise = nowPrecise();
        const qint64 intoSecond = precise.toMSecsSinceEpoch() % 1000;
        return precise.addMSecs(-(intoSecond < 0 ? intoSecond + 1000 : intoSecond));
    }
    // Present date, at 00:00:00.
    QDate today() const { return nowPrecise().date(); }
    // Present time of day, to the second.
    QTime timeOfDay() const { return wholeSeconds(nowPrecise().time()); }

private:
    static QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
};
