/*
 * Listens on a socket, cuts what each connection sends into commands, records them and writes back
 * a reply. The constructor opens the listener, accept() gives each connection its own notifier and
 * buffer, read() finds the complete commands, and answerTo() picks the text. A caller that blocks
 * this thread while waiting for an answer gets none.
 */
#include "SocketModem.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The outer "\r\n" pair is missing here because read() adds it; the inner "\r\n\r\n" parts the
// information line from the final OK. Commands match whole and by case, so "at+csq" would miss the
// "AT+CSQ" row. In the +CREG and +CGREG answers the 1 means registered on the home network.
const QList<std::pair<QByteArray, QByteArray>> &table()
{
    static const QList<std::pair<QByteArray, QByteArray>> answers{
        {"AT+GCAP", "+GCAP: +CGSM\r\n\r\nOK"},
        {"AT+CGMI", "Zantorin Test\r\n\r\nOK"},
        {"AT+CGMM", "Voice 9000\r\n\r\nOK"},
        {"AT+CGMR", "1.0\r\n\r\nOK"},
        {"AT+CGSN", "490154203237518\r\n\r\nOK"},
        {"AT+CPIN?", "+CPIN: READY\r\n\r\nOK"},
        {"AT+CNUM", "+CNUM: \"\",\"+15550001111\",145\r\n\r\nOK"},
        {"AT+CFUN?", "+CFUN: 1\r\n\r\nOK"},
        {"AT+CREG?", "+CREG: 2,1\r\n\r\nOK"},
        {"AT+CGREG?", "+CGREG: 2,1\r\n\r\nOK"},
        {"AT+COPS?", "+COPS: 0,0,\"Test Net\",0\r\n\r\nOK"},
        {"AT+CSQ", "+CSQ: 20,99\r\n\r\nOK"},
    };
    return answers;
}

} // namespace

SocketModem::SocketModem()
{
    // The process id keeps parallel test programs apart, the counter several modems in one
    // program. The first modem of process 4321 gets "abstract:zantorin-modem-4321-1".
    static std::atomic<int> serial{0};
    m_port = QStringLiteral("abstract:zantorin-modem-%1-%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(++serial);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The abstract name is the port's whole text, after the leading zero byte.
    const QByteArray name = m_port.toLatin1();
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    // Every byte within this length belongs to an abstract name, so passing the whole structure's
    // size would add zeros and make a different name. A port text of 30 characters gives 2 + 1 +
    // 30 = 33.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(fd, 4) != 0) {
        // m_listener stays -1 here, which is how isListening() reports the failure.
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listener = fd;
    m_acceptor = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptor, &QSocketNotifier::activated, this, [this] { accept(); });
}

SocketModem::~SocketModem()
{
    vanish();
}

void SocketModem::vanish()
{
    for (const Connection &c : std::as_const(m_connections)) {
        // The notifier goes before its descriptor is closed, so that it never watches a number the
        // system may hand out again.
        delete c.notifier;
        ::close(c.fd);
    }
    m_connections.clear();
    delete m_acceptor;
    m_acceptor = nullptr;
    if (m_listener >= 0)
        ::close(m_listener);
    // With the lists empty and this at -1, a second call does nothing, as when the destructor
    // follows a test's own vanish().
    m_listener = -1;
}

void SocketModem::accept()
{
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    // Captures the descriptor and not a position in the list, since positions shift when another
    // connection is removed.
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
    m_connections.append({fd, notifier, {}});
}

void SocketModem::read(int fd)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_connections.size(); ++i)
        if (m_connections.at(i).fd == fd)
            index = i;
    if (index < 0)
        return;
    char chunk[1024];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        // Zero means the other side has closed. EAGAIN and EINTR only mean there is nothing to
        // read at this moment, so the connection stays.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            delete m_connections.at(index).notifier;
            ::close(fd);
            m_connections.removeAt(index);
        }
        return;
    }
    // Commands need not arrive whole: "AT+C" followed by "SQ\r" makes one command, while
    // "AT\rAT+CSQ\r" makes two. An unfinished rest waits here for the next read.
    QByteArray &pending = m_connections[index].pending;
    pending += QByteArray(chunk, n);
    qsizetype end;
    while ((end = pending.indexOf('\r')) >= 0) {
        // After a "\r\n" ending the line feed is left at the head of the next command, where
        // trimmed() drops it. Blank lines are neither recorded nor answered.
        const QByteArray command = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        if (command.isEmpty())
            continue;
        m_commands.append(command);
        const QByteArray reply = QByteArrayLiteral("\r\n") + answerTo(command) + "\r\n";
        ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    }
}

QByteArray SocketModem::answerTo(const QByteArray &command) const
{
    if (handler) {
        const QByteArray answer = handler(command);
        if (!answer.isEmpty())
            return answer;
    }
    for (const auto &[asked, answer] : table())
        if (command == asked)
            return answer;
    // Queries of what the modem does not have are refused, as a plain modem refuses them.
    // The call list is the one feature beyond the table: ModemManager follows a call's
    // states through it.
    if (command == "AT+CLCC=?")
        return QByteArrayLiteral("OK");
    // Comes after the table and the call list test, whose queries end in '?' as well and would be
    // refused here.
    if (command.endsWith('?') || command.startsWith("AT+CRSM") || command.startsWith("AT+CSIM"))
        return QByteArrayLiteral("ERROR");
    return QByteArrayLiteral("OK");
}
