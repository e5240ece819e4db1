#include "shell/platform/TimedateClient.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>

namespace {

// Long enough for someone to type a password into the desktop's prompt.
constexpr int callTimeoutMs = 5 * 60 * 1000;

} // namespace

const QString TimedateClient::service = QStringLiteral("org.freedesktop.timedate1");
const QString TimedateClient::path = QStringLiteral("/org/freedesktop/timedate1");
const QString TimedateClient::interface = QStringLiteral("org.freedesktop.timedate1");

TimedateClient::TimedateClient(const QDBusConnection &bus)
    : m_bus(bus)
{}

bool TimedateClient::isAvailable() const
{
    if (!m_bus.isConnected())
        return false;
    const QDBusConnectionInterface *daemon = m_bus.interface();
    if (!daemon)
        return false;
    // Asks the daemon, not the service, so the question itself does not start the service.
    const QDBusReply<bool> registered = daemon->isServiceRegistered(service);
    if (registered.isValid() && registered.value())
        return true;
    // A service started on demand is not registered while idle, so the names the bus can start are
    // checked too. A failed query counts as absent.
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

bool TimedateClient::setTime(qint64 usecUtc, QString *error) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("SetTime"));
    const bool relative = false;
    const bool interactive = true;
    call << QVariant::fromValue(qlonglong(usecUtc)) << relative << interactive;
    call.setInteractiveAuthorizationAllowed(true);

    // Waited for in a loop of our own rather than blocking the thread: the service may be
    // served by this very process (as in the tests), and the clock goes on showing meanwhile.
    QDBusPendingCall pending = m_bus.asyncCall(call, callTimeoutMs);
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!pending.isFinished()) {
        // The program is ending under the call.
        if (error)
            *error = QStringLiteral("the time service did not answer");
        return false;
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (error)
            *error = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        return false;
    }
    return true;
}
