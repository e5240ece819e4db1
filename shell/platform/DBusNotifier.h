/*
 * Desktop notifications through org.freedesktop.Notifications on the
 * session bus (or a bus the caller names). Every call is sent without
 * waiting: the server's id for a notice arrives later and is kept, so that a
 * second post of the same notice replaces the first and a withdrawal closes
 * it, also when the withdrawal comes before the id. No server, or no bus, is
 * no error: the notices are simply not shown.
 */
#pragma once

#include "shell/services/Notifier.h"

#include <QDBusConnection>
#include <QObject>

#include <array>
#include <optional>

class DBusNotifier : public Notifier
{
public:
    // The session bus, reached at the first notice.
    DBusNotifier();
    explicit DBusNotifier(const QDBusConnection &bus);
    // Notices never expire on their own, so the program takes its own down when it ends.
    ~DBusNotifier() override;
    DBusNotifier(const DBusNotifier &) = delete;
    DBusNotifier &operator=(const DBusNotifier &) = delete;

    void post(Notice notice, const QString &summary, const QString &body) override;
    void withdraw(Notice notice) override;

    // The server's id for a notice that is showing; 0 until the server has answered.
    uint serverId(Notice notice) const { return slot(notice).id; }

private:
    struct Slot
    {
        uint id = 0;             // the server's id, once it has answered
        unsigned generation = 0; // counts posts and withdrawals, to spot stale answers
        bool showing = false;
    };

    QDBusConnection &bus();
    void answered(Notice notice, unsigned generation, uint id);
    void close(uint id);
    Slot &slot(Notice notice) { return m_slots[static_cast<std::size_t>(notice)]; }
    const Slot &slot(Notice notice) const { return m_slots[static_cast<std::size_t>(notice)]; }

    std::optional<QDBusConnection> m_bus;
    std::array<Slot, 2> m_slots;
    // Parent of the pending answers: they die with the notifier.
    QObject m_answers;
};
