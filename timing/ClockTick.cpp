/*
 * Does one second's work in a fixed order. The stopwatch and the countdown step first and leave
 * their results in the window's controls; the labels and the caption are then written, and the
 * alarm test and the sleep guard come last. One time text serves both the label and the caption,
 * so the two agree within a tick.
 */
#include "timing/ClockTick.h"

#include "services/CaptionSink.h"
#include "services/Conversions.h"
#include "services/SystemClock.h"
#include "timing/AlarmClock.h"
#include "timing/CaptionOptions.h"
#include "timing/CaptionText.h"
#include "timing/CountdownTimer.h"
#include "timing/SleepGuard.h"
#include "timing/StopwatchTimer.h"

#include <QLabel>
#include <QLineEdit>

ClockTick::ClockTick(const SystemClock &clock, const ClockTickControls &controls,
                     CaptionSink &caption, const Parts &parts)
    : m_clock(clock)
    , m_controls(controls)
    , m_caption(caption)
    , m_parts(parts)
{}

void ClockTick::Timer1_Timer()
{
    QString timeText = Conversions::formatMediumTime(m_clock.timeOfDay());
    if (m_parts.stopwatch.runstop == 1)
        m_parts.stopwatch.Stopwatch();
    // While the countdown is not running its fields are left alone, so a setting being typed is
    // not overwritten.
    if (m_parts.countdown.runtimer == 1) {
        m_parts.countdown.Timerproc();
        // Its message box may have held this tick while later ticks showed a newer time; the
        // reading from before the box must not step the labels back.
        timeText = Conversions::formatMediumTime(m_clock.timeOfDay());
    }
    writeClockLabels(timeText);
    // Read after the steps above, so the caption shows this tick's values.
    const CaptionSources sources{timeText,
                                 m_controls.Text1->text(),
                                 m_controls.Text2->text(),
                                 m_controls.Text3->text(),
                                 m_controls.Text4->text(),
                                 m_controls.Label2->text(),
                                 m_controls.Label9->text()};
    m_caption.setCaption(captionText(m_parts.options.opt, sources));
    m_parts.alarm.alarmTest();
    // Follows the countdown's step, which may have cleared runtimer over an unreadable field; the
    // delay then goes in the same tick.
    m_parts.sleep.update();
}

void ClockTick::writeClockLabels(const QString &timeText)
{
    m_controls.Label3->setText(QStringLiteral("Time : ") + timeText);
    m_controls.Label4->setText(QStringLiteral("Date : ") + Conversions::dateText(m_clock.today()));
}

void ClockTick::writeClockLabels()
{
    writeClockLabels(Conversions::formatMediumTime(m_clock.timeOfDay()));
}
