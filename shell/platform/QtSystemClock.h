/*
 * The computer's real clock. Reading is all the timing code needs; setting
 * the clock belongs to the clock dialogs, which are not built yet, so the
 * setters refuse for now rather than touch the machine's time.
 */
#pragma once

#include "shell/services/SystemClock.h"

class QtSystemClock : public SystemClock
{
public:
    QDateTime nowPrecise() const override;
    bool setTimeOfDay(const QTime &time, QString *error) override;
    bool setDate(const QDate &date, QString *error) override;
};
