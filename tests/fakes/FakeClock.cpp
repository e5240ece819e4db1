#include "FakeClock.h"

FakeClock::FakeClock(const QDateTime &start)
    : m_now(start)
{}

bool FakeClock::setTimeOfDay(const QTime &time, QString *error)
{
    ++setCalls;
    if (refuse) {
        if (error)
            *error = QStringLiteral("refused by the fake clock");
        return false;
    }
    m_now.setTime(time); // in the clock's own zone
    return true;
}

bool FakeClock::setDate(const QDate &date, QString *error)
{
    ++setCalls;
    if (refuse) {
        if (error)
            *error = QStringLiteral("refused by the fake clock");
        return false;
    }
    m_now.setDate(date);
    return true;
}
