/*
 * Desktop notifications through org.freedesktop.Notifications on the
 * session bus (or a bus the caller names). Every call is sent without
 * waiting: the server's id for a notice arrives later and is kept, so that a
 * second post of the same notice replaces the first and a withdrawal closes
 * it, also when the withdrawal comes before the id. No server, or no bus, is
 * no error: the notices are simply not shown.
 *
 * The server is asked for its capabilities before each notice, and a notice
 * carries its buttons, and answers a click on itself, only where the server
 * has actions; until the answer comes the notice waits. Notices are
 * critical, so that servers keep them until they are answered. The server's
 * ActionInvoked signal runs the button's action, or the click handler for the
 * notice itself and for a button that runs nothing, with the activation token the server sent just
 * before; a signal for a notice the program no longer shows, or another program's, does nothing.
 */
#pragma once

#include "services/Notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

#include <array>
#include <optional>

class DBusNotifier : public QObject, public Notifier
{
    Q_OBJECT

public:
    // The session bus, reached at the first notice.
    DBusNotifier();
    explicit DBusNotifier(const QDBusConnection &bus);
    // Notices never expire on their own, so the program takes its own down when it ends.
    ~DBusNotifier() override;

    void post(Notice notice, const QString &summary, const QString &body,
              const QList<Action> &actions) override;
    void withdraw(Notice notice) override;
    void setClickHandler(ClickHandler handler) override { m_click = std::move(handler); }

    // The server's id for a notice that is showing; 0 until the server has answered.
    uint serverId(Notice notice) const { return slot(notice).id; }

private slots:
    void onActionInvoked(uint id, const QString &key);
    void onActivationToken(uint id, const QString &token);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Slot
    {
        uint id = 0;             // the server's id, once it has answered
        unsigned generation = 0; // counts posts and withdrawals, to spot stale answers
        bool showing = false;
        QString summary;
        QString body;
        QList<Action> actions;
    };

    QDBusConnection &bus();
    void askCapabilities();
    void capabilitiesKnown(const std::optional<QStringList> &capabilities);
    void notify(Notice notice, bool withActions);
    void answered(Notice notice, unsigned generation, uint id);
    void close(uint id);
    Slot *slotWithId(uint id);
    Slot &slot(Notice notice) { return m_slots[static_cast<std::size_t>(notice)]; }
    const Slot &slot(Notice notice) const { return m_slots[static_cast<std::size_t>(notice)]; }

    std::optional<QDBusConnection> m_bus;
    std::array<Slot, 3> m_slots; // one for each Notice
    QList<Notice> m_waiting;     // posted, held until the server's capabilities are known
    bool m_asking = false;
    bool m_listening = false;
    QHash<uint, QString> m_tokens; // activation tokens by notice id, until the action comes
    ClickHandler m_click;
    // Parent of the pending answers: they die with the notifier.
    QObject m_answers;
};
