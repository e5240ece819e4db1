#include "ScriptedModem.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

ScriptedModem::ScriptedModem()
{
    char name[128] = {};
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    // Bytes pass through unchanged in both directions, as on a serial line.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    // The modem keeps a descriptor of the device side open, so the terminal
    // stays up while the program has the port closed, and so it can see how
    // much of its answer the port has yet to take.
    m_master = master;
    m_slave = slave;
    m_devicePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readFromProgram(); });

    m_pace.setInterval(1);
    connect(&m_pace, &QTimer::timeout, this, [this] { sendNextPiece(); });

    m_floodNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_floodNotifier->setEnabled(false);
    connect(m_floodNotifier, &QSocketNotifier::activated, this, [this] { writeFlood(); });
}

ScriptedModem::~ScriptedModem()
{
    vanish();
}

void ScriptedModem::whenReceived(const QByteArray &trigger, const QByteArrayList &pieces,
                                 const std::function<void()> &action)
{
    m_rules.append({trigger, pieces, action});
    runRules();
}

void ScriptedModem::wheneverReceived(const QByteArray &trigger, const QByteArrayList &pieces,
                                     const std::function<void()> &action)
{
    m_rules.append({trigger, pieces, action, false, true, m_received.size()});
}

void ScriptedModem::send(const QByteArrayList &pieces)
{
    m_queue.append(pieces);
    sendNextPiece();
}

bool ScriptedModem::delivered() const
{
    return m_queue.isEmpty() && !waitingForPort();
}

void ScriptedModem::flood(qint64 size, const QByteArrayList &after)
{
    m_floodLeft += size;
    m_afterFlood.append(after);
    writeFlood();
}

bool ScriptedModem::floodHeldUp()
{
    if (!terminalFull())
        return false;
    // A port that reads takes some of it at the next turns, and the flood goes on.
    const qint64 taken = m_flooded;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return terminalFull() && m_flooded == taken;
}

bool ScriptedModem::terminalFull() const
{
    if (m_master < 0 || m_floodLeft == 0 || !m_floodRefused)
        return false;
    pollfd terminal{m_master, POLLOUT, 0};
    return ::poll(&terminal, 1, 0) == 0;
}

void ScriptedModem::writeFlood()
{
    static const QByteArray noise(64 * 1024, '\x7f');
    while (m_master >= 0 && m_floodLeft > 0) {
        const size_t size = size_t(std::min<qint64>(m_floodLeft, noise.size()));
        const ssize_t n = ::write(m_master, noise.constData(), size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_floodRefused = true;
            m_floodNotifier->setEnabled(true);
            return;
        }
        m_floodRefused = false;
        m_floodLeft -= n;
        m_flooded += n;
    }
    if (m_floodNotifier)
        m_floodNotifier->setEnabled(false);
    if (m_master >= 0 && !m_afterFlood.isEmpty())
        send(std::exchange(m_afterFlood, {}));
}

void ScriptedModem::vanish()
{
    delete m_notifier;
    m_notifier = nullptr;
    delete m_floodNotifier;
    m_floodNotifier = nullptr;
    m_floodLeft = 0;
    m_pace.stop();
    m_queue.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = -1;
    m_slave = -1;
}

QByteArray ScriptedModem::received()
{
    if (m_master >= 0)
        readFromProgram();
    return m_received;
}

bool ScriptedModem::hangUp()
{
    return m_slave >= 0 && ::ioctl(m_slave, TIOCVHANGUP) == 0;
}

void ScriptedModem::readFromProgram()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_received.append(buffer, n);
    }
    runRules();
    emit bytesReceived();
}

void ScriptedModem::runRules()
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        Rule &rule = m_rules[i];
        if (rule.fired)
            continue;
        const qsizetype at = m_received.indexOf(rule.trigger, rule.from);
        if (at < 0)
            continue;
        if (rule.repeats)
            rule.from = at + rule.trigger.size();
        else
            rule.fired = true;
        // The action may add rules, which moves the list.
        const Rule fired = rule;
        send(fired.pieces);
        if (fired.action)
            fired.action();
        if (fired.repeats)
            --i; // the trigger may have arrived more than once
    }
}

void ScriptedModem::sendNextPiece()
{
    if (m_master < 0)
        return;
    if (m_queue.isEmpty() || waitingForPort()) {
        // Look again shortly while anything is still to go or still unread.
        if (m_queue.isEmpty())
            m_pace.stop();
        else
            m_pace.start();
        return;
    }
    const QByteArray piece = m_queue.takeFirst();
    qsizetype done = 0;
    while (done < piece.size()) {
        const ssize_t n = ::write(m_master, piece.constData() + done, size_t(piece.size() - done));
        if (n < 0 && errno == EAGAIN) {
            m_queue.prepend(piece.mid(done));
            m_pace.start();
            return;
        }
        if (n < 0 && errno != EINTR)
            break;
        if (n > 0)
            done += n;
    }
    if (!m_queue.isEmpty())
        m_pace.start();
}

bool ScriptedModem::waitingForPort() const
{
    if (m_slave < 0)
        return false;
    // poll(), unlike FIONREAD, first lets the terminal finish moving what was
    // just written over to the device side, so a fresh piece is never missed.
    pollfd device{m_slave, POLLIN, 0};
    return ::poll(&device, 1, 0) > 0 && (device.revents & POLLIN);
}
