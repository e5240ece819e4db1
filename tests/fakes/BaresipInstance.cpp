/*
 * Runs a real baresip process as a telephone endpoint on the loopback interface, set up for one
 * user and controlled over TCP. start() picks two ports, writes a configuration, an account and a
 * silent sound file into the instance's directory, launches the program there and returns once the
 * control port accepts connections. The addresses are meaningful only after start() has chosen the
 * ports. A failing start() leaves its reason in m_error, and the process output goes to a log file
 * in the same directory, which log() reads back.
 */
#include "BaresipInstance.h"

#include "EndProcess.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Returns the first listed directory that holds ctrl_tcp.so, or an empty string. start() puts the
// result into the configuration without checking it, so ask missing() beforehand.
QString moduleDir()
{
    for (const char *dir : {"/usr/lib/baresip/modules", "/usr/lib/x86_64-linux-gnu/baresip/modules",
                            "/usr/local/lib/baresip/modules"}) {
        if (QFileInfo::exists(QString::fromLatin1(dir) + QStringLiteral("/ctrl_tcp.so")))
            return QString::fromLatin1(dir);
    }
    return {};
}

// A loopback port free for both TCP and UDP just now.
quint16 freePort()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The port in the address is still zero here, so the system picks a free one and
        // getsockname() writes it back for the UDP attempt below.
        if (::bind(tcp, reinterpret_cast<sockaddr *>(&a), size) != 0 ||
            ::getsockname(tcp, reinterpret_cast<sockaddr *>(&a), &size) != 0) {
            ::close(tcp);
            continue;
        }
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The TCP socket stays open during this test, so the number remains reserved on that side.
        // If UDP is taken, the next attempt asks for another port.
        const bool udpFree = ::bind(udp, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(udp);
        ::close(tcp);
        if (udpFree)
            return ntohs(a.sin_port);
    }
    // Zero stands for failure after 20 attempts; start() checks for it.
    return 0;
}

// Probes by making a real connection and closing it at once, so the listener sees a short-lived
// client for the successful probe.
bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Ten seconds of 8 kHz, 16-bit mono silence.
void writeSilence(const QString &path)
{
    const quint32 samples = 8000 * 10;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 80000 samples make 160000 data bytes, plus
    // 36 for the remaining headers, giving 160036.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    const QByteArray zeros(int(samples * 2), '\0');
    out.writeRawData(zeros.constData(), int(zeros.size()));
}

} // namespace

BaresipInstance::BaresipInstance(const QString &user, bool callee)
    : m_user(user)
    , m_callee(callee)
{}

BaresipInstance::~BaresipInstance()
{
    // Runs before the members are destroyed, so the process is dealt with while the directory
    // object still exists.
    endProcess(m_process, 3000);
}

QString BaresipInstance::missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("baresip")).isEmpty())
        return QStringLiteral("baresip is not installed (scripts/deps.sh test installs it)");
    if (moduleDir().isEmpty())
        return QStringLiteral("baresip's ctrl_tcp module is not installed");
    return {};
}

bool BaresipInstance::start()
{
    m_controlPort = freePort();
    m_sipPort = freePort();
    // freePort() releases its sockets before returning, so the second call can yield the same
    // number as the first.
    if (!m_dir.isValid() || m_controlPort == 0 || m_sipPort == 0 || m_controlPort == m_sipPort) {
        m_error = QStringLiteral("no temporary directory or free loopback ports");
        return false;
    }
    const QString dir = m_dir.path();
    writeSilence(dir + QStringLiteral("/silence.wav"));
    QFile config(dir + QStringLiteral("/config"));
    QFile accounts(dir + QStringLiteral("/accounts"));
    QFile(dir + QStringLiteral("/contacts")).open(QIODevice::WriteOnly);
    if (!config.open(QIODevice::WriteOnly) || !accounts.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    config.write(QStringLiteral("poll_method poll\n"
                                "sip_listen 127.0.0.1:%1\n"
                                "net_interface 127.0.0.1\n"
                                "audio_player aubridge,%2\n"
                                "audio_source aufile,%3/silence.wav\n"
                                "audio_alert aubridge,%2\n"
                                "module_path %4\n"
                                "module g711.so\n"
                                "module aubridge.so\n"
                                "module aufile.so\n"
                                "module_app account.so\n"
                                "module_app menu.so\n"
                                "module_app ctrl_tcp.so\n"
                                "ctrl_tcp_listen 127.0.0.1:%5\n")
                     .arg(m_sipPort)
                     .arg(m_user, dir, moduleDir())
                     .arg(m_controlPort)
                     .toUtf8());
    // The account's address is this instance's own listening port. Only a callee gets the
    // auto-answer setting, so it picks up without a command.
    accounts.write(QStringLiteral("<sip:%1@127.0.0.1:%2>;regint=0%3\n")
                       .arg(m_user)
                       .arg(m_sipPort)
                       .arg(m_callee ? QStringLiteral(";answermode=auto") : QString())
                       .toUtf8());
    // Closing flushes the buffered text, which must be on file before baresip reads it.
    config.close();
    accounts.close();

    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(dir + QStringLiteral("/baresip.log"));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("baresip"), {QStringLiteral("-f"), dir});
    if (!m_process.waitForStarted(3000)) {
        m_error = QStringLiteral("baresip did not start: ") + m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(5000);
    while (!accepts(m_controlPort)) {
        // An early exit of the process ends the wait at once instead of using up the five seconds.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("baresip's control socket did not open: ") + log();
            return false;
        }
        // Waiting this way keeps events running, which lets QProcess notice that the program has
        // ended.
        QTest::qWait(20);
    }
    return true;
}

QString BaresipInstance::controlAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_controlPort);
}

QString BaresipInstance::sipAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_sipPort);
}

QString BaresipInstance::log() const
{
    // Only the last 2000 bytes are returned, enough for an error message; an unreadable log gives
    // an empty string.
    QFile file(m_dir.path() + QStringLiteral("/baresip.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(2000))
                                          : QString();
}
