/*
 * The computer's sleep through logind (org.freedesktop.login1) on the system
 * bus, or a bus the caller names. A wanted delay is a logind inhibitor of
 * mode "delay" for "sleep": a file descriptor that logind hands out and that
 * the program closes to let sleep go on. logind's PrepareForSleep signal
 * tells of the sleep (true) and the wake (false).
 *
 * The bus is reached only once a delay is first wanted, so a run without an
 * alarm or a countdown never touches it. No system bus, or no logind on it,
 * is no error: nothing is delayed. A refused request is not repeated until
 * logind (re)appears on the bus.
 */
#pragma once

#include "services/SleepWatch.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <optional>

class QDBusServiceWatcher;

class LogindSleepWatch : public QObject, public SleepWatch
{
    Q_OBJECT

public:
    // The system bus.
    LogindSleepWatch();
    explicit LogindSleepWatch(const QDBusConnection &bus);

    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    void delaySleep(bool wanted) override;

    // The inhibitor is held now.
    bool delaying() const { return m_lock.isValid(); }

    static const QString service;
    static const QString path;
    static const QString interface;
    // How often a request refused by a service still setting up is asked again.
    static constexpr int maxEarlyRetries = 10;

private slots:
    void onPrepareForSleep(bool start);

private:
    QDBusConnection &bus();
    void ask();

    std::optional<QDBusConnection> m_bus;
    QDBusUnixFileDescriptor m_lock;
    Handlers m_handlers;
    bool m_wanted = false;
    bool m_asking = false;
    bool m_refused = false;
    // logind came (back) while a request was on its way, which may then come back refused.
    bool m_registeredWhileAsking = false;
    // Answers of a service that has its name but not yet its objects, asked again shortly.
    int m_earlyRetries = 0;
    QDBusServiceWatcher *m_watcher = nullptr;
    // Parent of the pending answer: it dies with the watch.
    QObject m_answers;
};
