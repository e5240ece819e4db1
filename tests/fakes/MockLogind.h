/*
 * logind's stand-in: python3-dbusmock with its logind template, on a bus the
 * test names (a PrivateBus), as the system bus. It keeps the inhibitors it
 * hands out until their descriptors close, lists them as logind does, and
 * sends PrepareForSleep when told. It logs to a file in its own temporary
 * directory and is stopped by its pid when it goes out of scope.
 */
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class MockLogind
{
public:
    // One inhibitor as ListInhibitors gives it.
    struct Inhibitor
    {
        QString what;
        QString who;
        QString why;
        QString mode;
        bool operator==(const Inhibitor &) const = default;
    };

    explicit MockLogind(const QString &busAddress);
    ~MockLogind();
    MockLogind(const MockLogind &) = delete;
    MockLogind &operator=(const MockLogind &) = delete;

    // Whether python3 has dbusmock at all; a test without it skips.
    static bool available();

    bool isRunning() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QList<Inhibitor> inhibitors();
    bool prepareForSleep(bool start);

private:
    QTemporaryDir m_dir;
    QProcess m_mock;
    QDBusConnection m_bus;
    QString m_error;
};
