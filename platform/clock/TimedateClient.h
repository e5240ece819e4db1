/*
 * The system's time service, org.freedesktop.timedate1, on a given bus. The
 * program hands it the system bus; the tests a private bus with a stand-in
 * service. ClockSetter asks it first and falls back where it is absent.
 *
 * SetTime asks for interactive authorization, so the desktop may put up a
 * password prompt. The call is sent without waiting: the request it returns
 * answers when the service does, or when the timeout runs out, and the event
 * loop goes on meanwhile.
 */
#pragma once

#include "services/ClockRequest.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

class TimedateClient
{
public:
    // Long enough for someone to answer the desktop's password prompt.
    static constexpr int defaultTimeoutMs = 5 * 60 * 1000;

    explicit TimedateClient(const QDBusConnection &bus, int timeoutMs = defaultTimeoutMs);

    // The service runs or the bus can start it.
    bool isAvailable() const;

    // Sets the clock to the microseconds since the epoch, UTC, or moves it on by that many
    // when relative. Refused with the service's error name and message when it refuses, and
    // when no answer comes within the timeout.
    std::unique_ptr<ClockRequest> setTime(qint64 usec, bool relative) const;

    static const QString service;
    static const QString path;
    static const QString interface;

private:
    QDBusConnection m_bus;
    int m_timeoutMs;
};
