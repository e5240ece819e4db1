/*
 * The heartbeat of the main window: once a second Timer1 runs Timer1_Timer,
 * which advances the stopwatch and the countdown when they run, rewrites the
 * time and date labels and the window caption (through the CaptionSink the
 * window hands it), and ends with the alarm test; then the sleep guard takes
 * or lets go of its delay of sleep. The tick keeps no state of its own.
 */
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

class AlarmClock;
class CaptionOptions;
class CaptionSink;
class CountdownTimer;
class SleepGuard;
class StopwatchTimer;
class SystemClock;

struct ClockTickControls
{
    QLabel *Label3; // time
    QLabel *Label4; // date
    // Read for the caption only.
    const QLineEdit *Text1;
    const QLineEdit *Text2;
    const QLineEdit *Text3;
    const QLineEdit *Text4;
    const QLabel *Label2; // stopwatch
    const QLabel *Label9; // alarm
};

class ClockTick
{
public:
    struct Parts
    {
        StopwatchTimer &stopwatch;
        CountdownTimer &countdown;
        AlarmClock &alarm;
        const CaptionOptions &options;
        SleepGuard &sleep;
    };

    ClockTick(const SystemClock &clock, const ClockTickControls &controls, CaptionSink &caption,
              const Parts &parts);

    void Timer1_Timer();
    // The time and date labels; the tick writes them, and so does the window
    // whenever it becomes active again.
    void writeClockLabels(const QString &timeText);
    void writeClockLabels();

private:
    const SystemClock &m_clock;
    ClockTickControls m_controls;
    CaptionSink &m_caption;
    Parts m_parts;
};
