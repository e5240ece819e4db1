/*
 * The heartbeat of the main window: once a second Timer1 runs Timer1_Timer,
 * which advances the stopwatch and the countdown when they run, rewrites the
 * time and date labels and the window caption, and ends with the alarm test.
 * The tick keeps no state of its own.
 */
#pragma once

#include "shell/services/Services.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class AlarmClock;
class CaptionOptions;
class CountdownTimer;
class MainForm;
class StopwatchTimer;

class ClockTick
{
public:
    struct Parts
    {
        StopwatchTimer &stopwatch;
        CountdownTimer &countdown;
        AlarmClock &alarm;
        const CaptionOptions &options;
    };

    ClockTick(const Services &services, MainForm &form, QWidget *window, const Parts &parts);

    void Timer1_Timer();
    // The time and date labels; the tick writes them, and so does the window
    // whenever it becomes active again.
    void writeClockLabels(const QString &timeText);
    void writeClockLabels();

private:
    const Services &m_services;
    MainForm &m_form;
    QWidget *m_window;
    Parts m_parts;
};
