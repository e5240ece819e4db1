#include "timing/ClockTick.h"

#include "shell/ClickLabel.h"
#include "shell/MainForm.h"
#include "shell/platform/WindowTitle.h"
#include "shell/services/Conversions.h"
#include "shell/services/SystemClock.h"
#include "timing/AlarmClock.h"
#include "timing/CaptionOptions.h"
#include "timing/CaptionText.h"
#include "timing/CountdownTimer.h"
#include "timing/StopwatchTimer.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

ClockTick::ClockTick(const Services &services, MainForm &form, QWidget *window, const Parts &parts)
    : m_services(services)
    , m_form(form)
    , m_window(window)
    , m_parts(parts)
{}

void ClockTick::Timer1_Timer()
{
    const QString timeText = Conversions::formatMediumTime(m_services.clock.timeOfDay());
    if (m_parts.stopwatch.runstop == 1)
        m_parts.stopwatch.Stopwatch();
    if (m_parts.countdown.runtimer == 1)
        m_parts.countdown.Timerproc();
    writeClockLabels(timeText);
    const CaptionSources sources{timeText,
                                 m_form.Text1->text(),
                                 m_form.Text2->text(),
                                 m_form.Text3->text(),
                                 m_form.Text4->text(),
                                 m_form.Label2->text(),
                                 m_form.Label9->text()};
    setExactWindowTitle(m_window, captionText(m_parts.options.opt, sources));
    m_parts.alarm.alarmTest();
}

void ClockTick::writeClockLabels(const QString &timeText)
{
    m_form.Label3->setText(QStringLiteral("Time : ") + timeText);
    m_form.Label4->setText(QStringLiteral("Date : ") +
                           Conversions::dateText(m_services.clock.today()));
}

void ClockTick::writeClockLabels()
{
    writeClockLabels(Conversions::formatMediumTime(m_services.clock.timeOfDay()));
}
