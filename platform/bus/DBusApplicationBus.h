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
 * release() lets the name go, then the object, and drops the receiver; the end
 * of the program calls it before the window goes, so that a start in between
 * opens a window of its own instead of waiting on one that no longer answers.
 */
#pragma once

#include "platform/bus/FreedesktopApplication.h"
#include "services/ApplicationBus.h"

#include <QDBusConnection>
#include <QList>

class DBusApplicationBus : public ApplicationBus
{
public:
    explicit DBusApplicationBus(const QDBusConnection &bus, int timeoutMs = 5000);
    ~DBusApplicationBus() override;
    DBusApplicationBus(const DBusApplicationBus &) = delete;
    DBusApplicationBus &operator=(const DBusApplicationBus &) = delete;

    Claim claim() override;
    Handover handOver(const AppRequest &request) override;
    void setReceiver(Receiver receiver) override;
    void release() override;

private:
    void received(const AppRequest &request);
    void deliver();

    QDBusConnection m_bus;
    int m_timeoutMs;
    FreedesktopApplication m_exported;
    bool m_exportedOnBus = false;
    bool m_owner = false;
    Receiver m_receiver;
    QList<AppRequest> m_pending;
};
