/*
 * A system clock that stands still until a test moves it. Setting it records
 * the request (and can be told to refuse), so no test ever reaches the real clock.
 * It holds an instant: in local time, or in the time zone of the date-time it is
 * started or set with, so that a test can run it through a daylight-saving change.
 * Moving it on moves the instant; setting the time or date keeps its zone.
 */
#pragma once

#include "services/SystemClock.h"

class FakeClock : public SystemClock
{
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 12, 22), QTime(9, 15, 0)));

    QDateTime nowPrecise() const override { return m_now; }
    // Answered at once.
    std::unique_ptr<ClockRequest> setTimeOfDay(const QTime &time) override;
    std::unique_ptr<ClockRequest> setDate(const QDate &date) override;

    void set(const QDateTime &now) { m_now = now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advanceMs(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

    bool refuse = false;
    int setCalls = 0;

private:
    QDateTime m_now;
};
