/*
 * Measures from a start moment instead of counting ticks, so a late or missed tick loses no time.
 * Start and resume set that moment, and runstop tells the clock tick whether to call for a step.
 * The caption of Command7 doubles as state: it decides between pausing and resuming.
 */
#include "timing/StopwatchTimer.h"

#include "kit/Band.h"
#include "services/Conversions.h"
#include "services/SystemClock.h"
#include "timing/PauseCaptions.h"
#include "timing/StopwatchText.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

StopwatchTimer::StopwatchTimer(const SystemClock &clock, const StopwatchControls &controls)
    : Stopwtime(Conversions::zeroDate(), QTime(0, 0))
    , m_clock(clock)
    , m_controls(controls)
{}

void StopwatchTimer::Command2_Click()
{
    Band::setCaption(m_controls.Command7, pauseCaption());
    Stopwtime = m_clock.now();
    runstop = 1;
}

void StopwatchTimer::Command3_Click()
{
    m_controls.Label10->setText(m_controls.Label2->text());
}

void StopwatchTimer::Command7_Click()
{
    // A reset stopwatch has nothing to pause or resume.
    if (m_controls.Label2->text() == stopwatchResetText()) {
        Band::setCaption(m_controls.Command7, pauseCaption());
        return;
    }
    if (m_controls.Command7->text() == pauseCaption()) {
        runstop = 0;
        Band::setCaption(m_controls.Command7, resumeCaption());
    } else {
        runstop = 1;
        Band::setCaption(m_controls.Command7, pauseCaption());
        // Moves the start so that the pause is left out: with ts at 90 and a resume at 12:00:00,
        // it becomes 11:58:30.
        Stopwtime = m_clock.now().addSecs(-ts);
    }
}

void StopwatchTimer::Command4_Click()
{
    Band::setCaption(m_controls.Command7, pauseCaption());
    runstop = 0;
}

void StopwatchTimer::Command5_Click()
{
    // ts keeps its old value here; it is this exact text that keeps Command7 from resuming with
    // it.
    m_controls.Label2->setText(stopwatchResetText());
    runstop = 0;
    Band::setCaption(m_controls.Command7, pauseCaption());
}

void StopwatchTimer::Stopwatch()
{
    // With the clock set back before the start, the watch holds at zero until
    // the clock passes the start again.
    ts = std::max<std::int64_t>(0, Stopwtime.secsTo(m_clock.now()));
    m_controls.Label2->setText(stopwatchText(ts));
}
