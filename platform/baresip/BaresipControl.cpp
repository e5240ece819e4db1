/*
 * Opens a non-blocking TCP connection, writes framed JSON to it and hands incoming objects to a
 * handler. Input is noticed in two ways, by the socket notifier under the event loop and by the
 * polling loop of waitForResponse(), and both end in readAvailable(). A failed read, an end of
 * stream or broken framing goes through lost(), which closes first and then reports; a plain
 * close() reports nothing. The state hangs on m_fd, where -1 means closed.
 */
#include "platform/baresip/BaresipControl.h"

#include "services/DialNumber.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 2000;
constexpr int sendTimeoutMs = 1000;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Also true for an error or hang-up on the descriptor, since poll() reports those unasked; the
// socket call that follows then finds the actual error.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

BaresipControl::BaresipControl() = default;

BaresipControl::~BaresipControl()
{
    close();
}

bool BaresipControl::open(const QString &hostPort, QString *reason)
{
    close();
    // The last colon splits off the port, so "[::1]:4444" gives host "[::1]" and port 4444; the
    // brackets are taken off below for inet_pton().
    const qsizetype colon = hostPort.lastIndexOf(u':');
    QString host = hostPort.left(colon).trimmed();
    bool portOk = false;
    const uint port = colon < 0 ? 0 : hostPort.mid(colon + 1).toUInt(&portOk);
    portOk = portOk && port > 0 && port < 65536;
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("127.0.0.1");

    sockaddr_storage address{};
    socklen_t length = 0;
    const QByteArray hostBytes = host.toLatin1();
    auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
    if (portOk && ::inet_pton(AF_INET, hostBytes.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in);
    } else if (portOk && ::inet_pton(AF_INET6, hostBytes.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in6);
    } else {
        *reason = QStringLiteral("\"%1\" is not an address and port such as 127.0.0.1:4444")
                      .arg(DialNumber::shown(hostPort, 60));
        return false;
    }

    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reason = errnoText(errno);
        return false;
    }
    int error = 0;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) < 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // Stands as the result if the wait runs out; otherwise SO_ERROR overwrites it with the
            // outcome of the connect, 0 for success.
            error = ETIMEDOUT;
            if (waitFor(fd, POLLOUT, connectTimeoutMs)) {
                socklen_t size = sizeof(error);
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
                    error = errno;
            }
        }
    }
    if (error != 0) {
        ::close(fd);
        *reason = errnoText(error);
        return false;
    }
    m_fd = fd;
    // A new reader, so that half a message from an earlier connection cannot run into this one.
    m_reader = Netstring::Reader();
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    return true;
}

void BaresipControl::close()
{
    // The notifier goes before the descriptor, so it is never left watching a closed or reused
    // number.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool BaresipControl::send(const QJsonObject &command)
{
    if (m_fd < 0)
        return false;
    const QByteArray bytes =
        Netstring::encode(QJsonDocument(command).toJson(QJsonDocument::Compact));
    qsizetype done = 0;
    const QDeadlineTimer deadline(sendTimeoutMs);
    while (done < bytes.size()) {
        // The socket may take only a part: of 300 bytes with 200 taken, the next round offers the
        // last 100. MSG_NOSIGNAL turns a broken connection into an error return instead of a
        // SIGPIPE, which would end the program.
        const ssize_t n =
            ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !deadline.hasExpired() &&
            waitFor(m_fd, POLLOUT, int(deadline.remainingTime())))
            continue;
        return false;
    }
    return true;
}

// Blocks the calling thread and reads without the event loop. The result is empty when time runs
// out or the connection is lost, as lost() sets m_fd to -1 and so ends the loop.
std::optional<QJsonObject> BaresipControl::waitForResponse(const QString &token, int timeoutMs)
{
    m_waitToken = token;
    m_waited.reset();
    const QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0 && !m_waited && !deadline.hasExpired()) {
        if (waitFor(m_fd, POLLIN, int(deadline.remainingTime())))
            readAvailable();
    }
    // With the token cleared, an answer that comes too late goes to the message handler.
    m_waitToken.clear();
    std::optional<QJsonObject> answer = std::move(m_waited);
    m_waited.reset();
    return answer;
}

void BaresipControl::readAvailable()
{
    if (m_fd < 0)
        return;
    char chunk[4096];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            lost(errnoText(errno));
        return;
    }
    if (n == 0) {
        lost(QStringLiteral("baresip closed the connection"));
        return;
    }
    const QByteArrayList messages = m_reader.add(QByteArray(chunk, n));
    for (const QByteArray &message : messages) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(message, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        const QJsonObject object = document.object();
        if (!m_waitToken.isEmpty() && object.value(QStringLiteral("response")).toBool() &&
            object.value(QStringLiteral("token")).toString() == m_waitToken) {
            m_waited = object;
            continue;
        }
        if (m_onMessage)
            m_onMessage(object);
        // The handler may have closed the connection; the messages left over from it are then
        // dropped.
        if (m_fd < 0)
            return;
    }
    // Checked last, so the messages the reader did return are delivered before the connection is
    // given up.
    if (m_reader.failed())
        lost(QStringLiteral("baresip sent something other than its control messages"));
}

void BaresipControl::lost(const QString &reason)
{
    close();
    if (m_onClosed)
        m_onClosed(reason);
}
