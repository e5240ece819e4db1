/*
 * Turns notices into Notify and CloseNotification calls, with one slot per notice holding what is
 * known of it. post() marks the slot as showing and sends a numbered call; the reply comes back
 * through the event loop to answered(), which keeps the id or closes it. withdraw() and the
 * destructor close by the stored id.
 */
#include "shell/platform/DBusNotifier.h"

#include "shell/services/AppTitle.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DBusNotifier::DBusNotifier() = default;

DBusNotifier::DBusNotifier(const QDBusConnection &bus)
    : m_bus(bus)
{}

DBusNotifier::~DBusNotifier()
{
    for (const Slot &s : m_slots) {
        if (s.showing)
            close(s.id);
    }
}

QDBusConnection &DBusNotifier::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

void DBusNotifier::post(Notice notice, const QString &summary, const QString &body)
{
    Slot &s = slot(notice);
    s.showing = true;
    // The reply handler carries this number: after two quick posts numbered 1 and 2, the reply to
    // 1 no longer matches and cannot become the slot's id.
    const unsigned generation = ++s.generation;

    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), desktopId()},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        // The program beeps on its own, once a second.
        {QStringLiteral("suppress-sound"), true},
    };
    // Shown until it is withdrawn: the beeping goes on until the user silences it.
    const int neverExpires = 0;
    // An id of 0 asks the server for a new notice; any other id replaces that one in place.
    call << QStringLiteral("Zantorin") << s.id << desktopId() << summary << body << QStringList()
         << hints << neverExpires;

    // m_answers is both parent and context, so the handler cannot run on a destroyed notifier.
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, notice, generation](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<uint> reply = *finished;
                         finished->deleteLater();
                         if (reply.isValid())
                             answered(notice, generation, reply.value());
                     });
}

void DBusNotifier::withdraw(Notice notice)
{
    Slot &s = slot(notice);
    if (!s.showing)
        return;
    s.showing = false;
    ++s.generation;
    close(s.id);
    // Back to 0, so that the next post asks for a new notice instead of replacing the closed one.
    s.id = 0;
}

// A stale reply may carry the id now in use, as when a replacing post got 7 again; that one is
// left open.
void DBusNotifier::answered(Notice notice, unsigned generation, uint id)
{
    Slot &s = slot(notice);
    if (s.showing && generation == s.generation) {
        s.id = id;
        return;
    }
    // Withdrawn, or posted again, before the server answered: a notice the
    // program no longer tracks must not stay on the screen.
    if (id != s.id)
        close(id);
}

void DBusNotifier::close(uint id)
{
    if (id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    bus().send(call);
}
