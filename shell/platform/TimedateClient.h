/*
 * The system's time service, org.freedesktop.timedate1, on a given bus. The
 * program hands it the system bus; the tests a private bus with a stand-in
 * service. ClockSetter asks it first and falls back where it is absent.
 *
 * SetTime asks for interactive authorization, so the desktop may put up a
 * password prompt. While the call waits, timers and repaints go on but user
 * input does not, so the dialog that asked cannot be pressed again meanwhile.
 */
#pragma once

#include <QDBusConnection>
#include <QString>

class TimedateClient
{
public:
    explicit TimedateClient(const QDBusConnection &bus);

    // The service runs or the bus can start it.
    bool isAvailable() const;

    // Sets the clock to the microseconds since the epoch, UTC. False with the service's
    // error name and message when it refuses, or when no answer comes.
    bool setTime(qint64 usecUtc, QString *error) const;

    static const QString service;
    static const QString path;
    static const QString interface;

private:
    QDBusConnection m_bus;
};
