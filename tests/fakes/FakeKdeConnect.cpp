/*
 * The constructor exports a daemon object, then a device and a share object for each phone whose
 * id fits a path, and claims the service name last. Calls to them run in the event loop of
 * m_thread, so the list of shared URLs is guarded by a lock.
 */
#include "FakeKdeConnect.h"

namespace {

const QString service = QStringLiteral("org.kde.kdeconnect");

} // namespace

QStringList FakeKdeConnectDaemon::devices(bool onlyReachable, bool onlyPaired)
{
    QStringList ids;
    // A false flag sets no limit: devices(false, true) lists the trusted phones, unreachable ones
    // included.
    for (const FakePhone &p : std::as_const(phones))
        if ((!onlyReachable || p.reachable) && (!onlyPaired || p.trusted))
            ids.append(p.id);
    return ids;
}

QMap<QString, QString> FakeKdeConnectDaemon::deviceNames(bool onlyReachable, bool onlyPaired)
{
    QMap<QString, QString> names;
    for (const FakePhone &p : std::as_const(phones))
        if ((!onlyReachable || p.reachable) && (!onlyPaired || p.trusted))
            names.insert(p.id, p.name);
    return names;
}

void FakeKdeConnectShare::shareUrl(const QString &url)
{
    // Runs on m_thread, while shared() copies the list on the caller's thread.
    const QMutexLocker locked(lock);
    shared->append(url);
}

QStringList FakeKdeConnect::shared() const
{
    const QMutexLocker locked(&m_lock);
    return m_shared;
}

FakeKdeConnect::FakeKdeConnect(QDBusConnection connection, const QList<FakePhone> &phones)
    : m_connection(std::move(connection))
{
    m_daemon.phones = phones;
    m_thread.start();
    m_daemon.moveToThread(&m_thread);
    bool ok = m_connection.registerObject(QStringLiteral("/modules/kdeconnect"), &m_daemon,
                                          QDBusConnection::ExportAllSlots);
    for (const FakePhone &p : phones) {
        // A daemon may list an id that no object path can carry; it has no objects then.
        if (p.id.contains(u'-'))
            continue;
        const QString path = QStringLiteral("/modules/kdeconnect/devices/") + p.id;
        auto device = std::make_shared<FakeKdeConnectDevice>(p);
        auto share = std::make_shared<FakeKdeConnectShare>();
        share->setObjectName(p.id);
        share->shared = &m_shared;
        share->lock = &m_lock;
        device->moveToThread(&m_thread);
        share->moveToThread(&m_thread);
        // After one failed registration, the remaining ones are skipped and the name is not
        // claimed.
        ok = ok &&
             m_connection.registerObject(path, device.get(), QDBusConnection::ExportAllProperties);
        ok = ok && m_connection.registerObject(path + QStringLiteral("/share"), share.get(),
                                               QDBusConnection::ExportAllSlots);
        // The bus connection does not own the objects it exports, so they are kept alive here.
        m_objects.append(device);
        m_objects.append(share);
    }
    m_registered = ok && m_connection.registerService(service);
}

FakeKdeConnect::~FakeKdeConnect()
{
    // The name goes first, then UnregisterTree takes the device and share paths along with the
    // daemon's.
    m_connection.unregisterService(service);
    m_connection.unregisterObject(QStringLiteral("/modules/kdeconnect"),
                                  QDBusConnection::UnregisterTree);
    m_thread.quit();
    // A QThread must not be destroyed while running, so its loop has to end before the members go.
    m_thread.wait();
}
