/*
 * Carries a termination signal from the system handler to Qt through a non-blocking pipe. The
 * constructor makes the pipe and its notifier before it installs the handlers, so a signal that
 * comes at once has somewhere to go. readPipe() then emits received() for each byte it finds.
 */
#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t writeFd = -1;

extern "C" void onTerminationSignal(int signalNumber)
{
    // write() may change errno, and the interrupted code may be about to look at it.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nothing can be done here when the pipe is full; a byte is waiting then anyway.
    if (::write(writeFd, &byte, 1) < 0) {
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    int fds[2];
    // Without a pipe no handler is installed and isListening() stays false.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    writeFd = m_writeFd;

    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGINT, &action, &m_previousInt);
    // Whoever started the program with hang-ups ignored wants it to outlive the terminal.
    ::sigaction(SIGHUP, nullptr, &m_previousHup);
    if (m_previousHup.sa_handler != SIG_IGN)
        ::sigaction(SIGHUP, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (m_readFd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGINT, &m_previousInt, nullptr);
    ::sigaction(SIGHUP, &m_previousHup, nullptr);
    // After the old handlers are back and before the pipe closes, so that no write reaches a
    // descriptor number already used again.
    writeFd = -1;
    ::close(m_writeFd);
    ::close(m_readFd);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t n;
    // Ends when the pipe is empty, since a non-blocking read then fails instead of waiting.
    while ((n = ::read(m_readFd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
    }
}
