/*
 * A message bus of the test's own: a dbus-daemon started with a configuration
 * written to a temporary directory, so it knows no service of the machine and
 * reaches neither the system bus nor the session bus. The daemon is stopped
 * by its pid when the bus goes out of scope.
 *
 * Names given as activatable get a service file whose program fails, so the
 * bus offers to start them and then cannot. Service directories given are
 * searched as well: the bus starts the services their files name, in the root
 * folder, as a session's bus does.
 */
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class PrivateBus
{
public:
    explicit PrivateBus(const QStringList &activatable = {}, const QStringList &serviceDirs = {});
    ~PrivateBus();

    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // Empty when the daemon did not start; error() says why.
    QString address() const { return m_address; }
    QString error() const { return m_error; }

    // A new connection to this bus under a name of its own.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};
