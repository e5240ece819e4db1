#include "timing/SecondTimer.h"

#include "services/SystemClock.h"

SecondTimer::SecondTimer(const SystemClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTimer::fire);
}

void SecondTimer::start()
{
    arm(m_clock.nowPrecise().time().msec());
}

void SecondTimer::stop()
{
    m_timer.stop();
}

int SecondTimer::msecsToNextTick(int msecOfSecond)
{
    return 1000 - msecOfSecond + afterBoundaryMs;
}

SecondTimer::Wake SecondTimer::onWake(int msecOfSecond)
{
    // Woken just before a boundary: no tick yet, the next wake-up takes it.
    return {msecOfSecond < 1000 - earlyWindowMs, msecsToNextTick(msecOfSecond)};
}

void SecondTimer::fire()
{
    const Wake wake = onWake(m_clock.nowPrecise().time().msec());
    // Aim the next tick before handling this one: a handler that opens a modal
    // box must not hold up the ticks behind it.
    m_timer.start(wake.nextInMs);
    if (wake.ticks)
        emit timeout();
}

void SecondTimer::arm(int msecOfSecond)
{
    m_timer.start(msecsToNextTick(msecOfSecond));
}
