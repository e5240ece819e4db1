/*
 * The one running window on the session bus (or a bus the caller names).
 *
 * claim() exports org.freedesktop.Application on the program's object path
 * first, so that whoever finds the name also finds the object, and then asks
 * for the name without queueing: one round trip to the bus, on top of the
 * connection itself. A later start's handOver() calls the running window
 * directly, never starting one through the bus's activation, and waits for its
 * answer a few seconds at most.
 *
 * Made for the session bus, it reaches the bus at its first claim, which may run
 * on a thread of its own while the window is made; whoever starts that thread
 * joins it before anything else touches this object.
 */
#pragma once

#include "platform/bus/FreedesktopApplication.h"
#include "services/ApplicationBus.h"

#include <QDBusConnection>
#include <QList>

class DBusApplicationBus : public ApplicationBus
{
public:
    // The session bus, reached at the first claim.
    DBusApplicationBus();
    explicit DBusApplicationBus(const QDBusConnection &bus, int timeoutMs = 5000);
    ~DBusApplicationBus() override;
    DBusApplicationBus(const DBusApplicationBus &) = delete;
    DBusApplicationBus &operator=(const DBusApplicationBus &) = delete;

    Claim claim() override;
    Handover handOver(const AppRequest &request) override;
    void setReceiver(Receiver receiver) override;

private:
    void received(const AppRequest &request);
    void deliver();
    void unexport();

    QDBusConnection m_bus;
    bool m_reachSessionBus = false;
    int m_timeoutMs;
    FreedesktopApplication m_exported;
    bool m_exportedOnBus = false;
    bool m_owner = false;
    Receiver m_receiver;
    QList<AppRequest> m_pending;
};
