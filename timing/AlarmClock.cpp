#include "timing/AlarmClock.h"

#include "services/Beeper.h"
#include "services/Conversions.h"
#include "services/DialogService.h"
#include "services/Notifier.h"
#include "services/SystemClock.h"

#include <QLabel>

#include <utility>

AlarmClock::AlarmClock(const AlarmServices &services, const AlarmControls &controls)
    : m_services(services)
    , m_controls(controls)
{}

const QString &AlarmClock::notSetText()
{
    static const QString text = QStringLiteral("   Alarm not set");
    return text;
}

void AlarmClock::Command14_Click()
{
    const QString answer =
        m_services.dialogs.inputBox(QStringLiteral("Enter an alarm time"),
                                    QStringLiteral("Set Alarm"), m_controls.Label9->text());
    if (answer.isEmpty()) {
        m_controls.Label9->setText(notSetText());
        return;
    }
    // The answer is first put in the alarm's form; what cannot be read stays as
    // typed and is refused by the reading that follows.
    const int year = m_services.clock.today().year();
    const auto alarm =
        Conversions::textToDateTime(Conversions::formatMediumTime(answer, year), year);
    if (!alarm) {
        m_services.dialogs.messageBox(QStringLiteral("Invalid time setting, try again!"), MbOk);
        return;
    }
    m_controls.Label9->setText(Conversions::formatMediumTime(*alarm));
}

void AlarmClock::Label9_Click()
{
    Command14_Click();
}

void AlarmClock::Command13_Click()
{
    const auto alarm =
        Conversions::textToTimeOfDay(m_controls.Label9->text(), m_services.clock.today().year());
    if (!alarm) {
        m_services.dialogs.messageBox(QStringLiteral("No alarm set"), MbOk);
        return;
    }
    m_controls.Label9->setText(Conversions::formatMediumTime(alarm->addSecs(5 * 60)));
    withdrawNotice();
}

void AlarmClock::Command12_Click()
{
    m_controls.Label9->setText(notSetText());
    withdrawNotice();
}

void AlarmClock::alarmTest()
{
    const bool due =
        Conversions::formatMediumTime(m_services.clock.now()) == m_controls.Label9->text();
    if (due)
        m_services.beeper.beep();
    if (due && !std::exchange(m_noticeUp, true))
        m_services.notifier.post(
            Notifier::Notice::Alarm, QStringLiteral("Alarm ") + m_controls.Label9->text(),
            QStringLiteral("The alarm is ringing."),
            {{QStringLiteral("stop"), QStringLiteral("Stop"), [this] { Command12_Click(); }},
             {QStringLiteral("snooze"), QStringLiteral("Snooze 5 min"),
              [this] { Command13_Click(); }}});
    if (!due && m_noticeUp)
        withdrawNotice();
}

void AlarmClock::withdrawNotice()
{
    m_noticeUp = false;
    m_services.notifier.withdraw(Notifier::Notice::Alarm);
}
