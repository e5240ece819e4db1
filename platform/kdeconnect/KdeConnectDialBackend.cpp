/*
 * Hands a number to a paired phone through blocking calls on the bus. A dial checks the number,
 * asks the daemon afresh for its phones, picks one and shares a tel: address with it. Success
 * leaves a flag that takeProgress() turns into a single Answered, while a dial that fails leaves
 * its reason in m_failure. The listing of found devices uses the same phone query, so both see the
 * same names and limits.
 */
#include "platform/kdeconnect/KdeConnectDialBackend.h"

#include "services/DialNumber.h"
#include "services/DialWay.h"
#include "services/SettingsStore.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// These strings are built from one another and are initialised in the order they stand in, so a
// string has to stay below the ones it uses.
const QString service = QStringLiteral("org.kde.kdeconnect");
const QString daemonPath = QStringLiteral("/modules/kdeconnect");
// The daemon's interfaces are named below its service's name.
const QString daemonInterface = service + QStringLiteral(".daemon");
const QString deviceInterface = service + QStringLiteral(".device");
const QString shareInterface = deviceInterface + QStringLiteral(".share");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr int callTimeoutMs = 3000;
constexpr int maxPhones = 16;

// A device id becomes part of an object path: only what a path element may hold.
bool isDeviceId(const QString &id)
{
    // Letters, digits and underscores, 1 to 64 of them: a1b2_c3 passes, while an empty id, a-b and
    // a/b do not. The slash matters most, as it would lead to another object.
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return rule.match(id).hasMatch();
}

// A paired device's object, below the daemon's; its plugins are objects below it.
QString devicePath(const QString &id)
{
    return daemonPath + QStringLiteral("/devices/") + id;
}

QString notRunning()
{
    return QStringLiteral("KDE Connect is not running: start it and pair your phone with it.");
}

} // namespace

KdeConnectDialBackend::KdeConnectDialBackend(const SettingsStore &settings,
                                             std::function<QDBusConnection()> bus)
    : m_settings(settings)
    , m_busSource(std::move(bus))
{}

QDBusConnection &KdeConnectDialBackend::bus()
{
    // The source is asked on first use and its connection kept, so making the backend does not
    // touch the bus.
    if (!m_bus)
        m_bus = m_busSource();
    return *m_bus;
}

QList<KdeConnectDialBackend::Phone> KdeConnectDialBackend::phones(QString *reason)
{
    QList<Phone> found;
    if (!bus().isConnected()) {
        *reason = notRunning();
        return found;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(service, daemonPath, daemonInterface,
                                                      QStringLiteral("devices"));
    ask << true << true;
    const QDBusMessage reply = bus().call(ask, QDBus::Block, callTimeoutMs);
    // The prefix takes in ServiceUnknown, the bus's answer when nobody owns the name. Other errors
    // come from a daemon that is there, or from a timeout, and are shown with their text.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        *reason = reply.errorName().startsWith(QLatin1String("org.freedesktop.DBus.Error.Service"))
                      ? notRunning()
                      : QStringLiteral("KDE Connect did not answer: %1.")
                            .arg(DialNumber::shown(reply.errorMessage()));
        return found;
    }
    // The type is checked before the conversion, because toStringList() on another type would
    // quietly give an empty or odd list and hide the wrong answer.
    if (reply.arguments().size() != 1 ||
        reply.arguments().first().metaType() != QMetaType::fromType<QStringList>()) {
        *reason = QStringLiteral("KDE Connect answered with something else than its devices.");
        return found;
    }
    const QStringList ids = reply.arguments().first().toStringList();
    // A daemon that is slow to name its devices holds the window a few seconds at most; the
    // phones it has not named by then are listed by their ids.
    const QDeadlineTimer naming(callTimeoutMs);
    for (const QString &id : ids) {
        // Skipped before it is put into a path; such an id does not count towards maxPhones
        // either.
        if (!isDeviceId(id))
            continue;
        QString name;
        if (!naming.hasExpired()) {
            QDBusMessage get = QDBusMessage::createMethodCall(service, devicePath(id), properties,
                                                              QStringLiteral("Get"));
            get << deviceInterface << QStringLiteral("name");
            // The name lookups share one deadline instead of having 3000 ms each: if the first
            // takes 2000 ms, the second may take about 1000. The deadline can run out between the
            // check above and this call, so the timeout is kept at 1 or more.
            const QDBusMessage named =
                bus().call(get, QDBus::Block, std::max(1, int(naming.remainingTime())));
            if (named.type() == QDBusMessage::ReplyMessage && named.arguments().size() == 1) {
                // If the reply holds something other than a D-Bus variant, this is an invalid
                // QVariant, the type check below fails and the id serves as the name.
                const QVariant value = named.arguments().first().value<QDBusVariant>().variant();
                if (value.metaType() == QMetaType::fromType<QString>())
                    name = DialNumber::shown(value.toString(), 40);
            }
        }
        found.append({id, name.isEmpty() ? id : name});
        if (found.size() == maxPhones)
            break;
    }
    if (found.isEmpty())
        *reason = QStringLiteral("KDE Connect has no paired phone within reach.");
    return found;
}

QList<FoundDevice> KdeConnectDialBackend::found()
{
    QString reason;
    const QList<Phone> list = phones(&reason);
    return foundLines(list, reason, [](const Phone &p) {
        // A phone without a name of its own carries its id as name, which is then shown once:
        // abc1, but My phone (abc1) for a named one.
        return FoundDevice{p.id,
                           p.name == p.id ? p.id : QStringLiteral("%1 (%2)").arg(p.name, p.id)};
    });
}

bool KdeConnectDialBackend::dial(const QString &number)
{
    // Cleared before the checks, so that a dial that fails cannot leave the success of an earlier
    // one for takeProgress().
    m_handed = false;
    const QString digits = DialNumber::digits(number);
    if (digits.isEmpty()) {
        m_failure = DialNumber::notValidText;
        return false;
    }
    QString reason;
    const QList<Phone> list = phones(&reason);
    const QString wanted = DialWay::savedKey(m_settings, DialWay::phoneKey);
    const Phone *chosen = DialWay::picked(list, wanted, [](const Phone &p) { return p.id; });
    if (!chosen) {
        // An empty list has its cause in reason, as set by phones(). With phones in the list, the
        // saved choice is what is missing, so the message names it.
        m_failure = list.isEmpty() ? reason
                                   : QStringLiteral("The phone %1 is not paired or not within "
                                                    "reach of KDE Connect.")
                                         .arg(DialNumber::shown(wanted, 40));
        return false;
    }
    QDBusMessage share =
        QDBusMessage::createMethodCall(service, devicePath(chosen->id) + QStringLiteral("/share"),
                                       shareInterface, QStringLiteral("shareUrl"));
    // For the digits 5550100 the phone is sent tel:5550100.
    share << QStringLiteral("tel:") + digits;
    const QDBusMessage reply = bus().call(share, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_failure = QStringLiteral("The number could not be sent to %1: %2.")
                        .arg(chosen->name, DialNumber::shown(reply.errorMessage()));
        return false;
    }
    // Copied into a member because the list ends with this method, while answerText() needs the
    // name later.
    m_phoneName = chosen->name;
    m_handed = true;
    // Nothing more comes from the bus: the dialer's wait is woken for the news at once.
    QTimer::singleShot(0, [] {});
    return true;
}

DialProgress KdeConnectDialBackend::takeProgress()
{
    if (!m_handed)
        return {};
    // Taking the news uses it up, so one dial reports Answered once and later calls get an empty
    // progress. Here Answered means that the phone's share plugin took the number, not that
    // somebody picked up.
    m_handed = false;
    return {DialProgress::Kind::Answered, {}};
}

QString KdeConnectDialBackend::busyMessage() const
{
    return QStringLiteral("A number is already on its way to the phone.");
}

QString KdeConnectDialBackend::answerText() const
{
    return QStringLiteral("The number went to %1. Press Call on the phone, then click OK.")
        .arg(m_phoneName);
}
