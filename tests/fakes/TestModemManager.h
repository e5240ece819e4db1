/*
 * The real ModemManager in its test mode, on a private bus: started with
 * --test-session --test-enable (and without udev, suspend handling or QRTR,
 * which a test machine lacks), logging to a file of its own, and handed a
 * scripted modem through its Test interface (SetProfile with the generic
 * plugin and the modem's port). Stopped by its pid at the end.
 */
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

class PrivateBus;

class TestModemManager
{
public:
    TestModemManager();
    ~TestModemManager();

    TestModemManager(const TestModemManager &) = delete;
    TestModemManager &operator=(const TestModemManager &) = delete;

    // The daemon's path, or empty where it is not installed.
    static QString program();

    // Starts the daemon on the bus and waits, a few seconds at most, for its name.
    bool start(PrivateBus &bus);
    // Hands it the modem on port; waits until the modem is listed, then enables it and
    // waits until it is registered on its network.
    bool addModem(const QString &port);

    QDBusConnection connection() const { return m_connection; }
    QString modemPath() const { return m_modem; }
    QString error() const { return m_error; }
    QString log() const;

private:
    int modemState();

    QTemporaryDir m_dir;
    QProcess m_process;
    QDBusConnection m_connection{QString()};
    QString m_modem;
    QString m_error;
};
