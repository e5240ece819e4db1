/*
 * Talks to the system's time service over D-Bus. isAvailable() waits for the bus daemon's replies,
 * while setTime() returns at once with a request that is answered when the service replies, so the
 * caller needs a running event loop. Dropping that request stops the listening but does not take
 * back the call already sent.
 */
#include "platform/clock/TimedateClient.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

const QString TimedateClient::service = QStringLiteral("org.freedesktop.timedate1");
const QString TimedateClient::path = QStringLiteral("/org/freedesktop/timedate1");
const QString TimedateClient::interface = QStringLiteral("org.freedesktop.timedate1");

TimedateClient::TimedateClient(const QDBusConnection &bus, int timeoutMs)
    : m_bus(bus)
    , m_timeoutMs(timeoutMs)
{}

bool TimedateClient::isAvailable() const
{
    if (!m_bus.isConnected())
        return false;
    const QDBusConnectionInterface *daemon = m_bus.interface();
    if (!daemon)
        return false;
    const QDBusReply<bool> registered = daemon->isServiceRegistered(service);
    if (registered.isValid() && registered.value())
        return true;
    // A service that is not running but that the bus can start counts as available too; the call
    // in setTime() then starts it.
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

std::unique_ptr<ClockRequest> TimedateClient::setTime(qint64 usec, bool relative) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("SetTime"));
    const bool interactive = true;
    // The order and types are part of the method's signature: a 64-bit integer, then two booleans.
    call << QVariant::fromValue(qlonglong(usec)) << relative << interactive;
    // This flag travels in the message header, apart from the argument above, and permits the
    // service to ask the user for authorization; the wait for that counts towards m_timeoutMs.
    call.setInteractiveAuthorizationAllowed(true);

    auto request = std::make_unique<ClockRequest>();
    // The watcher belongs to the request, so a request that is dropped hears no answer.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), request.get());
    // With the request as context object, the connection ends when the request is destroyed, so
    // the captured raw pointer is not used after that.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request.get(),
                     [request = request.get()](QDBusPendingCallWatcher *answered) {
                         const QDBusMessage reply = answered->reply();
                         // No answer within the timeout comes back as an error reply too.
                         if (reply.type() == QDBusMessage::ReplyMessage)
                             request->answer(true);
                         else
                             request->answer(false, reply.errorName() + QStringLiteral(": ") +
                                                        reply.errorMessage());
                     });
    return request;
}
