/*
 * The stopwatch of the main window. Its display is the caption of Label2 and
 * its lap display that of Label10. The elapsed time is taken from the system
 * clock against the start moment on every tick; the dialer resets and starts
 * it through the same button handlers to time a call.
 */
#pragma once

#include <QDateTime>

#include <cstdint>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

class SystemClock;

struct StopwatchControls
{
    QLabel *Label2;        // the display
    QLabel *Label10;       // the lap display
    QPushButton *Command7; // Pause or Resume
};

class StopwatchTimer
{
public:
    StopwatchTimer(const SystemClock &clock, const StopwatchControls &controls);

    void Command2_Click(); // Start
    void Command3_Click(); // Lap
    void Command7_Click(); // Pause or Resume
    void Command4_Click(); // Stop
    void Command5_Click(); // Reset
    // One display step of the running stopwatch; the clock tick calls it while runstop is 1.
    void Stopwatch();

    // The stopwatch's variables, read by the clock tick and by the tests.
    int runstop = 0;
    QDateTime Stopwtime;
    std::int64_t ts = 0; // seconds elapsed at the last step

private:
    const SystemClock &m_clock;
    StopwatchControls m_controls;
};
