/*
 * SIGTERM, SIGINT and SIGHUP (the terminal or the session going away),
 * turned into a Qt signal on the event loop. The system signal handler only
 * writes the signal's number into a pipe; a socket notifier reads it on the
 * user-interface thread, where ending the program is safe. main() connects
 * received() to the main window's end without the question, which hangs up
 * a dial in progress. Each handler is reset to the default when it runs, so
 * a second signal still ends a program that no longer answers. A program
 * started with SIGHUP ignored (under nohup) goes on ignoring it.
 *
 * One instance at a time; the destructor puts back the handlers it found.
 */
#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isListening() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    int m_readFd = -1;
    int m_writeFd = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousTerm = {};
    struct sigaction m_previousInt = {};
    struct sigaction m_previousHup = {};
};
