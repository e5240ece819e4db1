#include "dialer/PhoneLinks.h"

#include "dialer/ModemDialer.h"
#include "services/DialogService.h"
#include "services/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

PhoneLinks::PhoneLinks(DialogService &dialogs, const SettingsStore &settings,
                       const PhoneLinkControls &controls, ModemDialer &dialer)
    : m_dialogs(dialogs)
    , m_settings(settings)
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
        const bool alreadyHeld = m_heldDial.has_value();
        m_heldDial = number;
        if (!alreadyHeld) {
            m_dialogs.whenNoModal([this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.lock())
                    dialHeld();
            });
        }
        return;
    }
    const QLatin1String scheme("tel:");
    if (putIn(number.startsWith(scheme, Qt::CaseInsensitive) ? number : scheme + number))
        m_dialer.DialB();
}

void PhoneLinks::dialHeld()
{
    if (!m_heldDial)
        return;
    const QString number = *m_heldDial;
    m_heldDial.reset();
    dial(number);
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
                              "a number. Set InternationalPrefix in the section [Dialing] of "
                              "Zantorin.ini, for example to 00 or 011.");
    }
    return {};
}

bool PhoneLinks::putIn(const QString &link)
{
    if (m_dialer.dialing()) {
        m_waiting = link;
        return false;
    }
    const QString prefix =
        m_settings.read(QStringLiteral("Zantorin"), QStringLiteral("Dialing"),
                        QStringLiteral("InternationalPrefix"), defaultInternationalPrefix());
    const TelNumber result = telUriToNumber(link, prefix);
    if (!result.accepted()) {
        refuse(refusalText(result.refusal));
        return false;
    }
    m_controls.Text5->setText(result.number);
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
    if (m_heldRefusal || m_dialogs.isModalOpen()) {
        const bool alreadyHeld = m_heldRefusal.has_value();
        m_heldRefusal = text;
        ++m_heldRefusals;
        if (!alreadyHeld) {
            m_dialogs.whenNoModal([this, alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.lock())
                    showHeldRefusal();
            });
        }
        return;
    }
    m_refusalShown = true;
    m_refusedWhileShown = 0;
    m_dialogs.messageBox(text, MbOk);
    m_refusalShown = false;
}

void PhoneLinks::showHeldRefusal()
{
    if (!m_heldRefusal)
        return;
    const QString text = withCount(*m_heldRefusal, m_heldRefusals - 1);
    m_heldRefusal.reset();
    m_heldRefusals = 0;
    refuse(text);
}

void PhoneLinks::dialEnded()
{
    if (!m_waiting)
        return;
    const QString link = *m_waiting;
    m_waiting.reset();
    take(link);
}
