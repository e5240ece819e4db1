/*
 * The computer's clock. The timing code reads it to the second and measures
 * every span against it, as the seconds between two instants, so that a
 * daylight-saving change moves no span; the clock dialogs set it. Tests hand
 * in a fake.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class SystemClock
{
public:
    virtual ~SystemClock() = default;

    // Local date and time, to the millisecond; used only to find second boundaries.
    virtual QDateTime nowPrecise() const = 0;

    // Sets the time of day and keeps the date; false with a reason when the system refuses.
    virtual bool setTimeOfDay(const QTime &time, QString *error) = 0;
    // Sets the date and keeps the time of day; false with a reason when the system refuses.
    virtual bool setDate(const QDate &date, QString *error) = 0;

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
