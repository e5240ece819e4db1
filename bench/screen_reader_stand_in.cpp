/*
 * A stand-in for a screen reader, for the benchmarks that measure a window
 * with the accessibility bridge on. It asks the registry of the session's
 * accessibility bus for every object, window and focus event, and for each
 * event asks the object it is about what a screen reader asks before it
 * speaks: its name, role, states, place in its parent and number of children,
 * and the parent's name, role and number of children. It prints "ready" once
 * it listens, and runs until it is ended.
 */
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

#include <cstdio>

namespace {

const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");

class Reader : public QObject
{
    Q_OBJECT

public:
    explicit Reader(const QDBusConnection &bus)
        : m_bus(bus)
    {}

    bool listen()
    {
        for (const char *kind : {"Object", "Window", "Focus"}) {
            if (!m_bus.connect(QString(), QString(),
                               QStringLiteral("org.a11y.atspi.Event.") + QLatin1String(kind),
                               QString(), this, SLOT(event(QDBusMessage))))
                return false;
        }
        for (const char *event : {"object:", "window:", "focus:"}) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"),
                QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            call << QString::fromLatin1(event) << QStringList() << QString();
            if (m_bus.call(call).type() == QDBusMessage::ErrorMessage)
                return false;
        }
        return true;
    }

public slots:
    void event(const QDBusMessage &message)
    {
        const QString service = message.service();
        const QString path = message.path();
        ask(service, path, QStringLiteral("GetRole"));
        ask(service, path, QStringLiteral("GetState"));
        ask(service, path, QStringLiteral("GetIndexInParent"));
        property(service, path, QStringLiteral("Name"));
        property(service, path, QStringLiteral("ChildCount"));
        const QVariant parent = property(service, path, QStringLiteral("Parent"));
        const auto argument = parent.value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("(so)"))
            return;
        QString parentService;
        QDBusObjectPath parentPath;
        argument.beginStructure();
        argument >> parentService >> parentPath;
        argument.endStructure();
        if (parentService.isEmpty() || parentPath.path() == QLatin1String("/org/a11y/atspi/null"))
            return;
        ask(parentService, parentPath.path(), QStringLiteral("GetRole"));
        ask(parentService, parentPath.path(), QStringLiteral("GetState"));
        property(parentService, parentPath.path(), QStringLiteral("Name"));
        property(parentService, parentPath.path(), QStringLiteral("ChildCount"));
    }

private:
    QDBusMessage ask(const QString &service, const QString &path, const QString &method)
    {
        return m_bus.call(QDBusMessage::createMethodCall(service, path, accessible, method));
    }

    QVariant property(const QString &service, const QString &path, const QString &name)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << accessible << name;
        const QDBusMessage reply = m_bus.call(call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QDBusConnection m_bus;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        std::fprintf(stderr, "no accessibility bus on the session bus\n");
        return 1;
    }
    const QString address = reply.arguments().first().toString();
    Reader reader(QDBusConnection::connectToBus(address, QStringLiteral("reader")));
    if (!reader.listen()) {
        std::fprintf(stderr, "cannot listen on the accessibility bus %s\n", qPrintable(address));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "screen_reader_stand_in.moc"
