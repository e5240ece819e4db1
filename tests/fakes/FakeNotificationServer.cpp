/*
 * Stands in for the desktop's notification server on a given bus, recording the calls it receives.
 * Replies go out at once or, with holdAnswers set, when the test releases them. Clicks and
 * dismissals are signals the test triggers itself.
 */
#include "FakeNotificationServer.h"

namespace {

const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer(const QDBusConnection &bus,
                                               const QStringList &offered)
    : capabilities(offered)
    , m_bus(bus)
{
    // The object goes up before the name is claimed, so a client that sees the name finds the
    // object behind it.
    m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots);
    registered = m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

void FakeNotificationServer::answerHeldCalls()
{
    for (const auto &[message, id] : std::as_const(m_held))
        m_bus.send(message.createReply(id));
    // Emptied so that no call is answered twice.
    m_held.clear();
}

void FakeNotificationServer::invokeAction(uint id, const QString &key,
                                          const QString &activationToken)
{
    // The token goes first, so the client already has it when the action arrives.
    if (!activationToken.isEmpty())
        emitSignal(QStringLiteral("ActivationToken"), {id, activationToken});
    emitSignal(QStringLiteral("ActionInvoked"), {id, key});
}

void FakeNotificationServer::dismiss(uint id)
{
    const uint dismissedByUser = 2;
    emitSignal(QStringLiteral("NotificationClosed"), {id, dismissedByUser});
}

uint FakeNotificationServer::Notify(const QString &app, uint replaces, const QString &icon,
                                    const QString &summary, const QString &body,
                                    const QStringList &actions, const QVariantMap &hints,
                                    int timeout)
{
    notifies.append({app, replaces, icon, summary, body, actions, hints, timeout});
    // A replacement keeps its id: a first notice gets 1, and replacing 1 returns 1 again.
    const uint id = replaces != 0 ? replaces : ++m_lastId;
    if (holdAnswers) {
        // Qt then ignores the return value, and the stored message lets the reply carry this id
        // later.
        setDelayedReply(true);
        m_held.append({message(), id});
    }
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    // Only recorded; no NotificationClosed signal follows unless the test calls dismiss.
    closes.append(id);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return capabilities;
}

void FakeNotificationServer::emitSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}
