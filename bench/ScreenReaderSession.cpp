/*
 * Brings up a private accessibility session one layer at a time, each needing those before it: the
 * X server, the session bus, the launcher that puts org.a11y.Bus on that bus, then the reader
 * program. The first step that fails stores its reason in why and returns false, and whatever
 * already runs is left to the destructor. Both child processes get their variables from
 * environment(), which other programs joining the session can use too.
 */
#include "ScreenReaderSession.h"

#include "EndProcess.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

QString launcherProgram()
{
    for (const char *path :
         {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return {};
}

} // namespace

// The body runs before the members are destroyed, so the bus and X server outlast both processes.
ScreenReaderSession::~ScreenReaderSession()
{
    endProcess(m_reader);
    // The launcher takes the accessibility bus, and with it the registry, along.
    endProcess(m_launcher);
}

bool ScreenReaderSession::start(const QString &readerProgram, QString *why)
{
    const QString launcher = launcherProgram();
    if (launcher.isEmpty()) {
        *why = QStringLiteral("at-spi-bus-launcher is not installed (scripts/deps.sh test "
                              "installs it)");
        return false;
    }
    if (!m_runtime.isValid() || !m_x.start()) {
        *why = QStringLiteral("no private X server");
        return false;
    }
    // Must come before the first environment() call, which gives the bus address only once m_bus
    // is set.
    m_bus = std::make_unique<PrivateBus>();
    if (!m_bus->isRunning()) {
        *why = QStringLiteral("no private session bus: ") + m_bus->error();
        return false;
    }

    m_launcher.setProcessEnvironment(environment());
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.setStandardOutputFile(QProcess::nullDevice());
    m_launcher.start(launcher, {QStringLiteral("--launch-immediately")});
    QDBusConnection bus = m_bus->connect(QStringLiteral("session-watch"));
    const QDeadlineTimer deadline(10000);
    while (!bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
        if (deadline.hasExpired() || m_launcher.state() == QProcess::NotRunning) {
            *why = QStringLiteral("the accessibility bus did not come up");
            return false;
        }
        QThread::msleep(20);
    }

    m_reader.setProcessEnvironment(environment());
    m_reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_reader.start(readerProgram, {});
    QByteArray said;
    // The line may arrive in pieces, so output is gathered up to a newline. The ten seconds apply
    // to each wait afresh, not to the whole loop.
    while (!said.contains('\n') && m_reader.waitForReadyRead(10000))
        said += m_reader.readAllStandardOutput();
    if (!said.startsWith("ready")) {
        *why = QStringLiteral("the stand-in screen reader did not start listening");
        return false;
    }
    return true;
}

QProcessEnvironment ScreenReaderSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited address would lead programs to the user's own accessibility bus instead of the
    // one found through the private session bus.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    if (m_bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}
