/*
 * Runs dbusmock's logind template as a child process on the bus it is given, and talks to it over
 * a named connection of its own. The constructor returns once the service name is registered there
 * or a reason is stored in m_error, so isRunning() can be read right after construction.
 * inhibitors() and prepareForSleep() are blocking calls on that connection, each limited to five
 * seconds.
 */
#include "MockLogind.h"

#include "EndProcess.h"

#include "platform/logind/LogindSleepWatch.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// Debian's python3 has dbusmock; a python of its own earlier in PATH may not.
const QString python = QStringLiteral("/usr/bin/python3");

// A call to logind's object, on one of the interfaces the stand-in gives it.
QDBusMessage logindCall(const QString &interface, const QString &method)
{
    return QDBusMessage::createMethodCall(LogindSleepWatch::service, LogindSleepWatch::path,
                                          interface, method);
}

} // namespace

// Imports the module in the same interpreter that the constructor starts. A missing interpreter, a
// failed import, a crash and a probe that runs past ten seconds all give false.
bool MockLogind::available()
{
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

MockLogind::MockLogind(const QString &busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("mock-logind-probe")))
{
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("no connection to the bus at ") + busAddress;
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With --system the child connects to the system bus, whose address the D-Bus library takes
    // from this variable, so it lands on the given bus and not on the machine's.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    m_mock.setProcessEnvironment(env);
    m_mock.setStandardOutputFile(m_dir.filePath(QStringLiteral("stdout.log")));
    m_mock.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr.log")));
    m_mock.start(python,
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                  QStringLiteral("--template"), QStringLiteral("logind"),
                  QStringLiteral("--logfile"), m_dir.filePath(QStringLiteral("calls.log"))});
    if (!m_mock.waitForStarted(10000)) {
        m_error = m_mock.errorString();
        return;
    }
    const QDeadlineTimer deadline(10000);
    // A started process has not yet claimed its name, so the bus is asked again after each 20 ms
    // pause. A query that fails yields false from value() and counts as not registered yet.
    while (!m_bus.interface()->isServiceRegistered(LogindSleepWatch::service).value()) {
        if (deadline.hasExpired() || m_mock.state() == QProcess::NotRunning) {
            // The child's error output was redirected to this file, so QProcess itself has none to
            // give.
            QFile log(m_dir.filePath(QStringLiteral("stderr.log")));
            log.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("the logind stand-in did not come up: ") +
                      QString::fromLocal8Bit(log.readAll());
            return;
        }
        QThread::msleep(20);
    }
}

MockLogind::~MockLogind()
{
    endProcess(m_mock);
    // Qt keeps connections by name for the whole process and hands an existing one back, so this
    // name must be freed before another instance can reach its own bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("mock-logind-probe"));
}

QList<MockLogind::Inhibitor> MockLogind::inhibitors()
{
    const QDBusMessage reply =
        m_bus.call(logindCall(LogindSleepWatch::interface, QStringLiteral("ListInhibitors")),
                   QDBus::Block, 5000);
    QList<Inhibitor> list;
    // A failed or timed-out call gives the same empty list as no inhibitors.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    // The reply is an array of structures that has to be read field by field in wire order. uid
    // and pid are read only to get past them.
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        Inhibitor inhibitor;
        uint uid = 0;
        uint pid = 0;
        argument.beginStructure();
        argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >>
            pid;
        argument.endStructure();
        list.append(inhibitor);
    }
    argument.endArray();
    return list;
}

bool MockLogind::prepareForSleep(bool start)
{
    QDBusMessage call =
        logindCall(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    call << LogindSleepWatch::interface << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
         << QVariantList{QVariant::fromValue(QDBusVariant(start))};
    // A reply means the signal was sent, not that a listener has already handled it.
    return m_bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}
