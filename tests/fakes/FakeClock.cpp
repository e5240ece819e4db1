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
    m_now = QDateTime(m_now.date(), time);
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
    m_now = QDateTime(date, m_now.time());
    return true;
}
