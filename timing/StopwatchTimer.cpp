#include "timing/StopwatchTimer.h"

#include "shell/ClickLabel.h"
#include "shell/MainForm.h"
#include "shell/services/Conversions.h"
#include "shell/services/SystemClock.h"
#include "timing/StopwatchText.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString pauseCaption = QStringLiteral("Pa&use");
const QString resumeCaption = QStringLiteral("Res&ume");

} // namespace

StopwatchTimer::StopwatchTimer(const Services &services, MainForm &form)
    : Stopwtime(Conversions::zeroDate(), QTime(0, 0))
    , m_services(services)
    , m_form(form)
{}

void StopwatchTimer::Command2_Click()
{
    m_form.Command7->setText(pauseCaption);
    Stopwtime = m_services.clock.now();
    runstop = 1;
}

void StopwatchTimer::Command3_Click()
{
    m_form.Label10->setText(m_form.Label2->text());
}

void StopwatchTimer::Command7_Click()
{
    // A reset stopwatch has nothing to pause or resume.
    if (m_form.Label2->text() == stopwatchResetText()) {
        m_form.Command7->setText(pauseCaption);
        return;
    }
    if (m_form.Command7->text() == pauseCaption) {
        runstop = 0;
        m_form.Command7->setText(resumeCaption);
    } else {
        runstop = 1;
        m_form.Command7->setText(pauseCaption);
        Stopwtime = m_services.clock.now().addSecs(-ts);
    }
}

void StopwatchTimer::Command4_Click()
{
    m_form.Command7->setText(pauseCaption);
    runstop = 0;
}

void StopwatchTimer::Command5_Click()
{
    m_form.Label2->setText(stopwatchResetText());
    runstop = 0;
    m_form.Command7->setText(pauseCaption);
}

void StopwatchTimer::Stopwatch()
{
    // With the clock set back before the start, the watch holds at zero until
    // the clock passes the start again.
    ts = std::max<std::int64_t>(0, Stopwtime.secsTo(m_services.clock.now()));
    m_form.Label2->setText(stopwatchText(ts));
}
