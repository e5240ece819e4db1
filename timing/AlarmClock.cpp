#include "timing/AlarmClock.h"

#include "services/Beeper.h"
#include "services/Conversions.h"
#include "services/DialogService.h"
#include "services/Notifier.h"
#include "services/SettingsNames.h"
#include "services/SettingsStore.h"
#include "services/SystemClock.h"
#include "timing/AlarmDue.h"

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
    // An empty answer clears the alarm. A notice still up is left to the next alarmTest, which
    // takes it down once label and clock differ.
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
    // A late ring snoozes from the minute it rings in: five minutes on from the alarm time
    // would be a time already past, which would not ring until the next day.
    const QDateTime now = m_services.clock.now();
    const QTime from = ringingLate(now) ? QTime(now.time().hour(), now.time().minute()) : *alarm;
    m_controls.Label9->setText(Conversions::formatMediumTime(from.addSecs(5 * 60)));
    m_lateUntil = {};
    withdrawNotice();
}

void AlarmClock::Command12_Click()
{
    m_controls.Label9->setText(notSetText());
    m_lateUntil = {};
    withdrawNotice();
}

void AlarmClock::alarmTest()
{
    const QDateTime now = m_services.clock.now();
    // A whole minute fits between two tests only in a gap of more than a minute, so the
    // tests of every other second stop at one reading of the instant.
    const qint64 nowSecs = now.toSecsSinceEpoch();
    if (m_previousTest.isValid() && nowSecs - m_previousSecs > 60)
        catchUp(now);
    m_previousTest = now;
    m_previousSecs = nowSecs;
    const bool late = ringingLate(now);
    if (!late)
        m_lateUntil = {};
    const bool due = late || Conversions::formatMediumTime(now) == m_controls.Label9->text();
    if (due)
        m_services.beeper.beep();
    if (due && !std::exchange(m_noticeUp, true))
        postRinging(late);
    if (!due && m_noticeUp)
        withdrawNotice();
}

void AlarmClock::catchUp(const QDateTime &now)
{
    const QString alarm = m_controls.Label9->text();
    const auto due = AlarmDue::steppedOver(alarm, m_previousTest, now);
    if (!due)
        return;
    // Read only now, which is seldom, so that a hand edit counts from the next miss on.
    const int ringLate = AlarmDue::ringLateMinutes(m_services.settings.read(
        SettingsNames::application, QStringLiteral("Alarm"), QStringLiteral("RingLate"),
        QString::number(AlarmDue::defaultRingLateMinutes)));
    if (AlarmDue::ringsLate(*due, now, ringLate)) {
        m_lateUntil = now.addSecs(60);
        m_lateDue = *due;
        m_lateText = alarm;
        return;
    }
    m_services.notifier.post(
        Notifier::Notice::MissedAlarm, QStringLiteral("Missed alarm"),
        QStringLiteral("The alarm %1 was due on %2 at %3 and did not ring.")
            .arg(alarm, Conversions::dateText(due->date()), Conversions::formatMediumTime(*due)),
        {{QStringLiteral("show"), QStringLiteral("Show Zantorin"), {}}});
}

bool AlarmClock::ringingLate(const QDateTime &now) const
{
    return m_lateUntil.isValid() && now < m_lateUntil && m_controls.Label9->text() == m_lateText;
}

void AlarmClock::postRinging(bool late)
{
    const QString alarm = m_controls.Label9->text();
    m_services.notifier.post(
        Notifier::Notice::Alarm, QStringLiteral("Alarm ") + alarm,
        late ? QStringLiteral("The alarm is ringing late: it was due at %1.")
                   .arg(Conversions::formatMediumTime(m_lateDue))
             : QStringLiteral("The alarm is ringing."),
        {{QStringLiteral("stop"), QStringLiteral("Stop"), [this] { Command12_Click(); }},
         {QStringLiteral("snooze"), QStringLiteral("Snooze 5 min"),
          [this] { Command13_Click(); }}});
}

void AlarmClock::withdrawNotice()
{
    // Clearing the flag lets the next ringing post again.
    m_noticeUp = false;
    m_services.notifier.withdraw(Notifier::Notice::Alarm);
}
