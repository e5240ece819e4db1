#include "platform/bus/DBusApplicationBus.h"

#include "services/AppTitle.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

// RequestName's flag and answers, from the message bus's own interface.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint nameExists = 3;
constexpr uint alreadyOwner = 4;

QString objectPath()
{
    return FreedesktopApplication::objectPath(desktopId());
}

} // namespace

DBusApplicationBus::DBusApplicationBus(const QDBusConnection &bus, int timeoutMs)
    : m_bus(bus)
    , m_timeoutMs(timeoutMs)
    , m_exported([this](const AppRequest &request) { received(request); })
{}

DBusApplicationBus::~DBusApplicationBus()
{
    release();
}

ApplicationBus::Claim DBusApplicationBus::claim()
{
    if (!m_bus.isConnected())
        return Claim::NoBus;
    if (!m_exportedOnBus)
        m_exportedOnBus =
            m_bus.registerObject(objectPath(), &m_exported, QDBusConnection::ExportAllSlots);

    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << desktopId() << doNotQueue;
    const QDBusMessage reply = m_bus.call(request, QDBus::Block, m_timeoutMs);
    const uint answer = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                            ? reply.arguments().constFirst().toUInt()
                            : 0;
    if (answer == primaryOwner || answer == alreadyOwner) {
        m_owner = true;
        return Claim::First;
    }
    release();
    return answer == nameExists ? Claim::Running : Claim::NoBus;
}

ApplicationBus::Handover DBusApplicationBus::handOver(const AppRequest &request)
{
    static const QString methods[] = {QStringLiteral("Activate"), QStringLiteral("Open"),
                                      QStringLiteral("ActivateAction")};
    QDBusMessage call = QDBusMessage::createMethodCall(desktopId(), objectPath(),
                                                       FreedesktopApplication::interfaceName(),
                                                       methods[static_cast<int>(request.kind)]);
    // A window that has just ended is not to be started again by the bus: this start opens it.
    call.setAutoStartService(false);
    const QVariantMap platformData = FreedesktopApplication::platformData(request.token);
    switch (request.kind) {
    case AppRequest::Kind::Activate:
        call << platformData;
        break;
    case AppRequest::Kind::Open:
        call << QStringList{request.link} << platformData;
        break;
    case AppRequest::Kind::Dial:
        call << FreedesktopApplication::dialAction()
             << QVariantList{QVariant::fromValue(QDBusVariant(request.number))} << platformData;
        break;
    }
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Handover::Delivered;
    // A window that is ending may still hold the name, but no longer the object.
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (error == QDBusError::ServiceUnknown || error == QDBusError::UnknownObject ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Handover::NoOwner;
    return Handover::Failed;
}

void DBusApplicationBus::setReceiver(Receiver receiver)
{
    m_receiver = std::move(receiver);
    QMetaObject::invokeMethod(
        &m_exported, [this] { deliver(); }, Qt::QueuedConnection);
}

void DBusApplicationBus::received(const AppRequest &request)
{
    m_pending.append(request);
    // The caller has its answer first; the request runs from the event loop.
    QMetaObject::invokeMethod(
        &m_exported, [this] { deliver(); }, Qt::QueuedConnection);
}

void DBusApplicationBus::deliver()
{
    // A request may run a dial, and the next one may come during it: each is taken first.
    while (m_receiver && !m_pending.isEmpty())
        m_receiver(m_pending.takeFirst());
}

void DBusApplicationBus::release()
{
    // Let go of the name before the object, so that a start in between finds nobody and opens
    // its own window instead of meeting a window that no longer answers.
    if (m_owner) {
        QDBusMessage letGo = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        letGo << desktopId();
        m_bus.send(letGo);
        m_owner = false;
    }
    if (m_exportedOnBus)
        m_bus.unregisterObject(objectPath());
    m_exportedOnBus = false;
    m_receiver = {};
    m_pending.clear();
}
