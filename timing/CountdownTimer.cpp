#include "timing/CountdownTimer.h"

#include "kit/Band.h"
#include "services/Beeper.h"
#include "services/Conversions.h"
#include "services/DialogService.h"
#include "services/Notifier.h"
#include "services/SystemClock.h"
#include "timing/CountdownRules.h"
#include "timing/PauseCaptions.h"

#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <utility>

using Conversions::intToText;

namespace {

const QString invalidSettingText =
    QStringLiteral("Invalid timer setting, check all time settings and then try again!");

} // namespace

CountdownTimer::CountdownTimer(const CountdownServices &services, const CountdownControls &controls)
    : Timertime(Conversions::zeroDate(), QTime(0, 0))
    , m_services(services)
    , m_controls(controls)
{}

void CountdownTimer::Command10_Click()
{
    // Each value is kept as soon as it is read, even when a later one fails.
    const std::array<QLineEdit *, 4> fields{m_controls.Text1, m_controls.Text2, m_controls.Text3,
                                            m_controls.Text4};
    const std::array<int *, 4> values{&d, &h, &m, &s};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = Conversions::textToInt16(fields[i]->text());
        if (!value) {
            showInvalidSetting();
            return;
        }
        *values[i] = *value;
    }
    if (!CountdownRules::settingAccepted(d, h, m, s)) {
        showInvalidSetting();
        return;
    }
    writeFields(d, h, m, s);
    const auto total = CountdownRules::totalSeconds(d, h, m, s);
    if (!total) {
        showInvalidSetting();
        return;
    }
    // Reached only with a total that fits, so a refused setting leaves ttimer and Timertime
    // untouched.
    ttimer = *total;
    Timertime = m_services.clock.now();
    // A pause before the first step must resume from the new setting, not from
    // the seconds a previous run had reached.
    tta = 0;
    runtimer = 1;
    withdrawNotice();
}

void CountdownTimer::Command6_Click()
{
    // No value means a field could not be read; the helper has already reported it and stopped the
    // count.
    const auto zero = allFieldsZeroOrStop();
    if (!zero)
        return;
    // With nothing left to pause, the button ends the ringing and goes back to its pause caption.
    if (*zero) {
        Band::setCaption(m_controls.Command6, pauseCaption());
        runtimer = 0;
        withdrawNotice();
        return;
    }
    // The button's own caption tells whether the count is paused. Resuming moves the start back by
    // the seconds already used: with tta 40 at 12:10:00, Timertime becomes 12:09:20 and the pause
    // does not count.
    if (m_controls.Command6->text() == resumeCaption()) {
        Timertime = m_services.clock.now().addSecs(-tta);
        runtimer = 1;
        Band::setCaption(m_controls.Command6, pauseCaption());
    } else {
        runtimer = 0;
        Band::setCaption(m_controls.Command6, resumeCaption());
    }
}

void CountdownTimer::Command9_Click()
{
    // The count stops before the setting is put back, since a further step would overwrite the
    // fields.
    runtimer = 0;
    withdrawNotice();
    writeFields(d, h, m, s);
}

void CountdownTimer::Command11_Click()
{
    runtimer = 0;
    withdrawNotice();
    // Only the fields are zeroed; d, h, m and s keep the setting, so Command9_Click can still
    // bring it back.
    writeFields(0, 0, 0, 0);
}

void CountdownTimer::Timerproc()
{
    if (m_reporting)
        return;
    const auto zero = allFieldsZeroOrStop();
    if (!zero)
        return;
    if (*zero) {
        ring(QStringLiteral("The countdown has run out."));
        return;
    }
    const QDateTime now = m_services.clock.now();
    tta = Timertime.secsTo(now);
    const std::int64_t remaining = ttimer - tta;
    // A late tick can step over the last second; the count has still run out,
    // and the fields must say so for the next tick to ring.
    const CountdownRules::Fields left = CountdownRules::split(remaining > 0 ? remaining : 0);
    writeFields(left.days, left.hours, left.minutes, left.seconds);
    // Run out a minute or more before this tick: the ticks stepped over the end (the computer
    // slept, the clock was set forward). It rings at once, and the notice says when.
    if (remaining <= -60) {
        const QDateTime end = now.addSecs(remaining);
        const QString when = end.date() == now.date()
                                 ? Conversions::formatMediumTime(end)
                                 : Conversions::formatMediumTime(end) + QStringLiteral(" on ") +
                                       Conversions::dateText(end.date());
        ring(QStringLiteral("The countdown ran out at %1.").arg(when));
    }
}

void CountdownTimer::ring(const QString &noticeText)
{
    m_services.beeper.beep();
    if (!std::exchange(m_noticeUp, true))
        m_services.notifier.post(
            Notifier::Notice::Countdown, QStringLiteral("Time is up"), noticeText,
            {{QStringLiteral("stop"), QStringLiteral("Stop"), [this] { Command11_Click(); }}});
}

// Gives true when all four fields are zero, false when one is not, and nothing after an unreadable
// field has stopped the count.
std::optional<bool> CountdownTimer::allFieldsZeroOrStop()
{
    bool allZero = true;
    for (QLineEdit *field :
         {m_controls.Text1, m_controls.Text2, m_controls.Text3, m_controls.Text4}) {
        const auto value = Conversions::textToNumber(field->text());
        if (!value) {
            // The box opens while runtimer may still be 1, so it is m_reporting that holds the
            // steps back until it closes.
            showInvalidSetting();
            runtimer = 0;
            withdrawNotice();
            return std::nullopt;
        }
        allZero = allZero && *value == 0.0;
    }
    return allZero;
}

void CountdownTimer::writeFields(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                 std::int64_t seconds)
{
    m_controls.Text1->setText(intToText(days));
    m_controls.Text2->setText(intToText(hours));
    m_controls.Text3->setText(intToText(minutes));
    m_controls.Text4->setText(intToText(seconds));
}

void CountdownTimer::withdrawNotice()
{
    // With the flag cleared, the next run-out posts its notice anew.
    m_noticeUp = false;
    m_services.notifier.withdraw(Notifier::Notice::Countdown);
}

void CountdownTimer::showInvalidSetting()
{
    m_reporting = true;
    m_services.dialogs.messageBox(invalidSettingText, MbOk);
    m_reporting = false;
}
