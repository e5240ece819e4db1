/*
 * Writes a bus configuration and service files into a temporary directory, starts dbus-daemon on
 * them and learns the bus address from its output. The address is set only as the constructor's
 * last step, so each early return leaves it empty and isRunning() false. The destructor closes the
 * connections made through connect() and then ends the daemon.
 */
#include "PrivateBus.h"

#include "EndProcess.h"

#include <QDir>
#include <QFile>

namespace {

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateBus::PrivateBus(const QStringList &activatable, const QStringList &serviceDirs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    const QString services = m_dir.filePath(QStringLiteral("services"));
    // The service files are in place before the daemon starts, so it finds them when it first
    // reads its directories.
    QDir().mkpath(services);
    for (const QString &name : activatable) {
        writeFile(services + u'/' + name + QStringLiteral(".service"),
                  QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(name));
    }
    QString extraDirs;
    // The path goes into XML, where a bare & or < would make the configuration unreadable.
    for (const QString &dir : serviceDirs)
        extraDirs += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(dir.toHtmlEscaped());
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    // The socket is created under a name the daemon picks in the temporary directory, which is why
    // the address has to be read back. The three values are filled in by one arg() call, so a %1
    // inside a path is not replaced in turn.
    writeFile(config, QStringLiteral("<!DOCTYPE busconfig PUBLIC"
                                     " \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                     " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                     "busconfig.dtd\">\n"
                                     "<busconfig>\n"
                                     "  <type>session</type>\n"
                                     "  <listen>unix:dir=%1</listen>\n"
                                     "  <auth>EXTERNAL</auth>\n"
                                     "  <servicedir>%2</servicedir>\n"
                                     "%3"
                                     "  <policy context=\"default\">\n"
                                     "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                     "    <allow eavesdrop=\"true\"/>\n"
                                     "    <allow own=\"*\"/>\n"
                                     "  </policy>\n"
                                     "</busconfig>\n")
                          .arg(m_dir.path(), services, extraDirs));

    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the direct child that m_daemon can watch and end.
    m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--print-address")});
    // Keeps error messages out of the output in which the address is looked for.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // In the root folder, as a session's bus started with --fork runs, and with it every
    // program that it starts.
    m_daemon.setWorkingDirectory(QStringLiteral("/"));
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000)) {
        m_error = m_daemon.errorString();
        return;
    }
    // The address is the first line the daemon prints once it listens.
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a newline. It gives up when the
    // daemon exits or prints nothing for ten seconds.
    while (!out.contains('\n') && m_daemon.waitForReadyRead(10000))
        out += m_daemon.readAllStandardOutput();
    if (!out.contains('\n')) {
        m_error = QStringLiteral("dbus-daemon printed no address: ") +
                  QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    endProcess(m_daemon);
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // Qt holds named connections open until they are disconnected by name, so the destructor needs
    // this list.
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
