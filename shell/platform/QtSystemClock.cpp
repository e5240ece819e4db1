#include "shell/platform/QtSystemClock.h"

QDateTime QtSystemClock::nowPrecise() const
{
    return QDateTime::currentDateTime();
}

bool QtSystemClock::setTimeOfDay(const QTime &, QString *error)
{
    if (error)
        *error = QStringLiteral("Setting the system time is not available.");
    return false;
}

bool QtSystemClock::setDate(const QDate &, QString *error)
{
    if (error)
        *error = QStringLiteral("Setting the system date is not available.");
    return false;
}
