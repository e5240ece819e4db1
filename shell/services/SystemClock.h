/*
 * The computer's clock. The timing code reads it to the second and measures
 * every span against it; the clock dialogs set it. Tests hand in a fake.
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

    // Present date and time to the second.
    QDateTime now() const
    {
        const QDateTime precise = nowPrecise();
        return QDateTime(precise.date(), wholeSeconds(precise.time()));
    }
    // Present date, at 00:00:00.
    QDate today() const { return nowPrecise().date(); }
    // Present time of day, to the second.
    QTime timeOfDay() const { return wholeSeconds(nowPrecise().time()); }

private:
    static QTime wholeSeconds(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
};
