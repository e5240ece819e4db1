/*
 * Runs a ModemManager daemon on a private bus and brings one modem on it up to the registered
 * state. start() has to succeed before addModem(), which needs its running daemon and its bus
 * connection. addModem() then works in steps, polling modemState() between them. A step that fails
 * puts its reason in m_error and returns false, with the end of the daemon's log added where the
 * daemon itself fell short.
 */
#include "TestModemManager.h"

#include "EndProcess.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString service = QStringLiteral("org.freedesktop.ModemManager1");
const QString modemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");
// The states are numbered in order, so a test with >= also accepts a modem that has gone further,
// such as a connected one.
constexpr int registered = 8; // MM_MODEM_STATE_REGISTERED

} // namespace

TestModemManager::TestModemManager() = default;

TestModemManager::~TestModemManager()
{
    endProcess(m_process);
}

QString TestModemManager::program()
{
    // Given a list, findExecutable() searches these folders and not PATH, which often lacks the
    // sbin ones for an ordinary user. The result is empty when none of them has the program.
    return QStandardPaths::findExecutable(
        QStringLiteral("ModemManager"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
}

bool TestModemManager::start(PrivateBus &bus)
{
    if (!bus.isRunning()) {
        m_error = QStringLiteral("no private bus: ") + bus.error();
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // --test-session makes the daemon join the session bus in place of the system bus, so this
    // variable is what puts it on the private one.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    m_process.setProcessEnvironment(env);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("stdout.log")));
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("stdout.log")));
    // --test-enable provides the Test interface that addModem() calls. With udev off, the daemon
    // finds no devices of the machine by itself and gets its port from that call.
    m_process.start(program(),
                    {QStringLiteral("--test-session"), QStringLiteral("--test-enable"),
                     QStringLiteral("--test-no-udev"), QStringLiteral("--test-no-suspend-resume"),
                     QStringLiteral("--test-no-qrtr"), QStringLiteral("--log-level=DEBUG"),
                     QStringLiteral("--log-file=") + m_dir.filePath(QStringLiteral("mm.log"))});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("ModemManager did not start: ") + m_process.errorString();
        return false;
    }
    m_connection = bus.connect(QStringLiteral("test-modemmanager"));
    // A started process is not yet ready for calls; it is once it owns its bus name. The wait also
    // ends when the process dies, so an early exit is reported at once instead of after ten
    // seconds, and the state test below tells the two apart.
    if (!QTest::qWaitFor(
            [this] {
                return m_process.state() != QProcess::Running ||
                       m_connection.interface()->isServiceRegistered(service).value();
            },
            10000) ||
        m_process.state() != QProcess::Running) {
        m_error = QStringLiteral("ModemManager took no name on the bus: ") + log();
        return false;
    }
    return true;
}

int TestModemManager::modemState()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, m_modem, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << modemInterface << QStringLiteral("State");
    const QDBusMessage reply = m_connection.call(get, QDBus::Block, 2000);
    // -1 lies below every state that addModem() waits for, so its polling simply goes on while the
    // modem object is not on the bus yet.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    // Properties.Get returns its value wrapped in a variant, which has to be opened before the
    // number can be read.
    return reply.arguments().first().value<QDBusVariant>().variant().toInt();
}

bool TestModemManager::addModem(const QString &port)
{
    QDBusMessage profile = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/ModemManager1"),
        QStringLiteral("org.freedesktop.ModemManager1.Test"), QStringLiteral("SetProfile"));
    // The arguments are the profile's name, the plugin to handle it and its ports.
    profile << QStringLiteral("zantorin") << QStringLiteral("generic") << QStringList{port};
    const QDBusMessage set = m_connection.call(profile, QDBus::Block, 5000);
    if (set.type() != QDBusMessage::ReplyMessage) {
        m_error = QStringLiteral("SetProfile: ") + set.errorMessage();
        return false;
    }
    // The first modem the daemon makes is Modem/0; it is ready once it says it is disabled.
    m_modem = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
    // 3 is the disabled state; unknown (0), initializing (1) and locked (2) keep the wait going.
    // m_modem must be set before this, as modemState() asks that object.
    if (!QTest::qWaitFor([this] { return modemState() >= 3; }, 10000)) {
        m_error = QStringLiteral("the modem was not set up: ") + log();
        return false;
    }
    QDBusMessage enable =
        QDBusMessage::createMethodCall(service, m_modem, modemInterface, QStringLiteral("Enable"));
    enable << true;
    // The modem answers on this thread's event loop, which the reply must not block.
    QDBusPendingCall enabled = m_connection.asyncCall(enable, 10000);
    // The wait is a second longer than the call's own limit of ten, so a call that times out
    // finishes as an error and has a message to report.
    if (!QTest::qWaitFor([&enabled] { return enabled.isFinished(); }, 11000) || enabled.isError()) {
        m_error = QStringLiteral("Enable: ") + enabled.error().message();
        return false;
    }
    // A successful Enable does not yet mean a network: the state may still be enabled (6) or
    // searching (7).
    if (!QTest::qWaitFor([this] { return modemState() >= registered; }, 10000)) {
        m_error = QStringLiteral("the modem did not register: ") + log();
        return false;
    }
    return true;
}

QString TestModemManager::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("mm.log")));
    // Only the last 3000 bytes, since a debug log grows long and the latest lines are the ones
    // nearest the failure. Empty if the daemon has not made the file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(3000))
                                          : QString();
}
