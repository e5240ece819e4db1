#include "platform/bus/DBusNotifier.h"

#include "services/AppTitle.h"
#include "services/NoticeButton.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The key the server sends for a click on the notice itself.
const QString defaultKey = QStringLiteral("default");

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
    // The server's signals are listened to from the first call on.
    if (!std::exchange(m_listening, true)) {
        QDBusConnection &b = *m_bus;
        b.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
        b.connect(service, path, interface, QStringLiteral("ActivationToken"), this,
                  SLOT(onActivationToken(uint, QString)));
        b.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    }
    return *m_bus;
}

void DBusNotifier::post(Notice notice, const QString &summary, const QString &body,
                        const QList<Action> &actions)
{
    Slot &s = slot(notice);
    s.showing = true;
    ++s.generation;
    s.summary = summary;
    s.body = body;
    s.actions = actions;
    // Each notice asks afresh: the server may have been replaced by one that can do more, or less.
    m_waiting.removeOne(notice);
    m_waiting.append(notice);
    askCapabilities();
}

void DBusNotifier::withdraw(Notice notice)
{
    Slot &s = slot(notice);
    if (!s.showing)
        return;
    s.showing = false;
    m_waiting.removeOne(notice);
    s.actions.clear();
    ++s.generation;
    m_tokens.remove(s.id);
    close(s.id);
    s.id = 0;
}

void DBusNotifier::askCapabilities()
{
    if (m_asking)
        return;
    m_asking = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<QStringList> reply = *finished;
                         finished->deleteLater();
                         m_asking = false;
                         capabilitiesKnown(reply.isValid()
                                               ? std::optional<QStringList>(reply.value())
                                               : std::nullopt);
                     });
}

void DBusNotifier::capabilitiesKnown(const std::optional<QStringList> &capabilities)
{
    // No answer (no server yet): the waiting notices go without buttons.
    const bool actions = capabilities && capabilities->contains(QStringLiteral("actions"));
    // In the order they were posted, so that the server numbers them in that order.
    for (const Notice notice : std::exchange(m_waiting, {}))
        notify(notice, actions);
}

void DBusNotifier::notify(Notice notice, bool withActions)
{
    Slot &s = slot(notice);
    const unsigned generation = s.generation;

    QStringList actions;
    if (withActions) {
        // The label of the default action is not shown; a click on the notice runs it.
        actions << defaultKey << QStringLiteral("Show Zantorin");
        for (const Action &action : std::as_const(s.actions))
            actions << action.key << action.label;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), desktopId()},
        // Critical: kept on the screen until answered, as the beeping goes on until then.
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(2))},
        // The program beeps on its own, once a second.
        {QStringLiteral("suppress-sound"), true},
    };
    // Shown until it is withdrawn: the beeping goes on until the user silences it.
    const int neverExpires = 0;
    call << QStringLiteral("Zantorin") << s.id << desktopId() << s.summary << s.body << actions
         << hints << neverExpires;

    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [this, notice, generation](QDBusPendingCallWatcher *finished) {
                         const QDBusPendingReply<uint> reply = *finished;
                         finished->deleteLater();
                         if (reply.isValid())
                             answered(notice, generation, reply.value());
                     });
}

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

DBusNotifier::Slot *DBusNotifier::slotWithId(uint id)
{
    for (Slot &s : m_slots) {
        if (id != 0 && s.showing && s.id == id)
            return &s;
    }
    return nullptr;
}

void DBusNotifier::onActivationToken(uint id, const QString &token)
{
    if (slotWithId(id))
        m_tokens.insert(id, token);
}

void DBusNotifier::onActionInvoked(uint id, const QString &key)
{
    const Slot *s = slotWithId(id);
    if (!s)
        return;
    const QString token = m_tokens.take(id);
    // The server's token is of the session's own kind; the raiser takes the one it needs.
    const auto click = [this, &token] {
        if (m_click)
            m_click(ActivationToken{token, token});
    };
    if (key == defaultKey) {
        click();
        return;
    }
    for (const Action &action : s->actions) {
        if (action.key == key) {
            pressNoticeButton(action, click);
            return;
        }
    }
}

void DBusNotifier::onNotificationClosed(uint id, uint)
{
    // Dismissed on the server: a later post of the same notice makes a new one.
    if (Slot *s = slotWithId(id)) {
        s->id = 0;
        m_tokens.remove(id);
    }
}
