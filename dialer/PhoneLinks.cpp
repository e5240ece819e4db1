/*
 * Turns a link or number into text for the number box, then leaves it there or dials it. Both
 * entry points go through putIn(), which parks the link if a dial is running and otherwise has
 * numberOf() check and convert it. Whatever cannot go ahead at once sits in a one-place slot: one
 * each for a link during a dial, a number to dial and a refusal. A newer arrival replaces the one
 * in the slot, and each slot is emptied before its content is used, because using it can fill the
 * slot again.
 */
#include "dialer/PhoneLinks.h"

#include "dialer/DialRules.h"
#include "dialer/DialingKeys.h"
#include "dialer/ModemDialer.h"
#include "services/DialogService.h"
#include "services/NumberPlan.h"
#include "services/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <utility>

namespace {

// Runs the call once no modal window waits, unless the links it belongs to are gone by then.
void whenNoModal(DialogService &dialogs, const std::shared_ptr<bool> &alive,
                 std::function<void()> call)
{
    // The callback captures only a weak pointer, so it does not keep the flag alive itself. Once
    // the owner and its flag are destroyed, lock() gives null and the call, which holds a bare
    // this, is not run.
    dialogs.whenNoModal([alive = std::weak_ptr<bool>(alive), call = std::move(call)] {
        if (alive.lock())
            call();
    });
}

} // namespace

PhoneLinks::PhoneLinks(DialogService &dialogs, const SettingsStore &settings, NumberPlan &plan,
                       const PhoneLinkControls &controls, ModemDialer &dialer)
    : m_dialogs(dialogs)
    , m_settings(settings)
    , m_plan(plan)
    , m_controls(controls)
    , m_dialer(dialer)
{
    m_dialer.setDialEndedHandler([this] { dialEnded(); });
}

void PhoneLinks::take(const QString &link)
{
    if (putIn(link))
        m_controls.DialButton->setFocus();
}

void PhoneLinks::dial(const QString &number)
{
    // A dial opens boxes and a wait of its own, which must not run inside another window's.
    if (!m_dialer.dialing() && m_dialogs.isModalOpen()) {
        // Read before the slot is overwritten, so that only the first held number schedules a
        // callback. Two numbers arriving behind one box give one dial, of the second.
        const bool alreadyHeld = m_heldDial.has_value();
        m_heldDial = number;
        if (!alreadyHeld)
            whenNoModal(m_dialogs, m_alive, [this] { dialHeld(); });
        return;
    }
    const QLatin1String scheme("tel:");
    // A bare "555" becomes "tel:555" and so passes the same check as a link. During a dial putIn()
    // parks it and returns false, so DialB is not called.
    if (putIn(number.startsWith(scheme, Qt::CaseInsensitive) ? number : scheme + number))
        m_dialer.DialB();
}

void PhoneLinks::dialHeld()
{
    if (const std::optional<QString> number = std::exchange(m_heldDial, std::nullopt))
        dial(*number);
}

QString PhoneLinks::refusalText(TelRefusal refusal)
{
    switch (refusal) {
    case TelRefusal::None:
        break;
    case TelRefusal::NotTel:
        return QStringLiteral("Only tel: links hold a phone number to dial.");
    case TelRefusal::NoNumber:
        return QStringLiteral("No phone number was given.");
    case TelRefusal::NotDialable:
        return QStringLiteral("This phone number cannot be dialed: only digits, blanks, \"-\", "
                              "\".\", \"(\", \")\" and a leading \"+\" can be.");
    case TelRefusal::TooLong:
        return QStringLiteral("The phone number or its link is too long.");
    case TelRefusal::ControlCharacter:
        return QStringLiteral("The phone number or its link holds control characters.");
    case TelRefusal::BadPrefix:
        return QStringLiteral("The international prefix that stands for a leading \"+\" is not "
                              "a number. Set it under Change Settings > Change Dialing, for "
                              "example to 00 or 011.");
    }
    return {};
}

std::optional<QString> PhoneLinks::numberOf(const QString &link, const SettingsStore &settings,
                                            NumberPlan &plan, QString *refusal)
{
    const DialingKeys::Choice choice = DialingKeys::read(settings);
    // Without a region the prefix replaces the "+" here; with one the "+" form is kept for the
    // number plan.
    const TelNumber written =
        choice.region.isEmpty()
            ? telUriToNumber(link,
                             choice.prefix.isEmpty() ? defaultInternationalPrefix() : choice.prefix)
            : telUriToInternationalNumber(link);
    if (!written.accepted()) {
        *refusal = refusalText(written.refusal);
        return std::nullopt;
    }
    // A number not written internationally skips the plan, and with it the check of the prefix
    // setting.
    if (choice.region.isEmpty() || !written.international)
        return written.number;

    if (!choice.prefix.isEmpty() && !isUsableInternationalPrefix(choice.prefix)) {
        *refusal = refusalText(TelRefusal::BadPrefix);
        return std::nullopt;
    }
    const PlannedNumber planned = plan.dialled(written.number, choice.region, choice.prefix);
    if (!planned.accepted()) {
        *refusal = planned.refusal;
        if (planned.wantsPrefix)
            *refusal += QStringLiteral(" Set one under Change Settings > Change Dialing.");
        return std::nullopt;
    }
    // The plan's groupings are its own; what reaches the box is what the modem can dial.
    if (!isDialableNumber(planned.number) || planned.number.size() > maxTelNumberLength) {
        *refusal =
            refusalText(planned.number.size() > maxTelNumberLength ? TelRefusal::TooLong
                                                                   : TelRefusal::NotDialable);
        return std::nullopt;
    }
    return planned.number;
}

bool PhoneLinks::putIn(const QString &link)
{
    if (m_dialer.dialing()) {
        m_waiting = link;
        return false;
    }
    QString refusal;
    const std::optional<QString> number = numberOf(link, m_settings, m_plan, &refusal);
    if (!number) {
        refuse(refusal);
        return false;
    }
    m_controls.Text5->setText(*number);
    return true;
}

namespace {

QString withCount(const QString &text, int others)
{
    if (others == 0)
        return text;
    const QString count =
        others == 1
            ? QStringLiteral("1 more link or number was refused meanwhile; this is the last.")
            : QStringLiteral("%1 more links or numbers were refused meanwhile; this is the last.")
                  .arg(others);
    return text + QStringLiteral("\r\n\r\n") + count;
}

} // namespace

void PhoneLinks::refuse(const QString &text)
{
    if (m_refusalShown) {
        m_dialogs.retextMessageBox(withCount(text, ++m_refusedWhileShown));
        return;
    }
    // A refusal already held makes later ones join it even if the modal window has just closed, so
    // the count stays complete until the callback runs.
    if (m_heldRefusal || m_dialogs.isModalOpen()) {
        const bool alreadyHeld = m_heldRefusal.has_value();
        m_heldRefusal = text;
        ++m_heldRefusals;
        if (!alreadyHeld)
            whenNoModal(m_dialogs, m_alive, [this] { showHeldRefusal(); });
        return;
    }
    // Set before the box opens, since refuse() can be entered again while messageBox() waits; that
    // inner call then takes the branch that changes the open box's text.
    m_refusalShown = true;
    m_refusedWhileShown = 0;
    m_dialogs.messageBox(text, MbOk);
    m_refusalShown = false;
}

void PhoneLinks::showHeldRefusal()
{
    if (!m_heldRefusal)
        return;
    // The text shown is itself one of those counted: three held refusals read "2 more".
    const QString text = withCount(*m_heldRefusal, m_heldRefusals - 1);
    // Cleared before refuse(), which would otherwise find a refusal still held and put this one
    // back instead of showing it.
    m_heldRefusal.reset();
    m_heldRefusals = 0;
    refuse(text);
}

void PhoneLinks::dialEnded()
{
    if (const std::optional<QString> link = std::exchange(m_waiting, std::nullopt))
        take(*link);
}
