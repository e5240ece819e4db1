/*
 * The main window's one-second timer. It keeps a 1000 ms rhythm, but each
 * tick is placed just after the system clock's second changes, and the next
 * one is aimed again from the clock at every tick, so the displays turn over
 * with the clock instead of up to a second behind it, and never drift.
 */
#pragma once

#include <QObject>
#include <QTimer>

class SystemClock;

class SecondTimer : public QObject
{
    Q_OBJECT

public:
    explicit SecondTimer(const SystemClock &clock, QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    // What a wake-up at this millisecond of the clock's second does: whether it
    // ticks, and how long until the next wake-up.
    struct Wake
    {
        bool ticks;
        int nextInMs;
    };
    static Wake onWake(int msecOfSecond);
    // Milliseconds from a clock reading with this millisecond part to the next tick.
    static int msecsToNextTick(int msecOfSecond);

    // How far past the boundary a tick is aimed, so that it lands after it.
    static constexpr int afterBoundaryMs = 1;
    // A wake-up this close before a boundary is early: it waits for the boundary.
    static constexpr int earlyWindowMs = 30;

signals:
    void timeout();

private:
    void fire();
    void arm(int msecOfSecond);

    const SystemClock &m_clock;
    QTimer m_timer;
};
