#include "dialer/PhoneLinks.h"

#include "dialer/DialRules.h"
#include "dialer/DialingKeys.h"
#include "dialer/ModemDialer.h"
#include "services/DialogService.h"
#include "services/NumberPlan.h"
#include "services/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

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
    const QLatin1String scheme("tel:");
    if (putIn(number.startsWith(scheme, Qt::CaseInsensitive) ? number : scheme + number))
        m_dialer.DialB();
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
    const TelNumber written =
        choice.region.isEmpty()
            ? telUriToNumber(link,
                             choice.prefix.isEmpty() ? defaultInternationalPrefix() : choice.prefix)
            : telUriToInternationalNumber(link);
    if (!written.accepted()) {
        *refusal = refusalText(written.refusal);
        return std::nullopt;
    }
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
        m_dialogs.messageBox(refusal, MbOk);
        return false;
    }
    m_controls.Text5->setText(*number);
    return true;
}

void PhoneLinks::dialEnded()
{
    if (!m_waiting)
        return;
    const QString link = *m_waiting;
    m_waiting.reset();
    take(link);
}
