/*
 * An AT modem of the test's own on an abstract Unix socket, the kind of port
 * ModemManager's test interface takes ("abstract:NAME"). It records every
 * command line it is sent and answers each one: from the test's handler
 * when that gives an answer, else from a small table that makes it a
 * registered GSM modem with voice, else "OK". Everything runs on the test's
 * event loop.
 */
#pragma once

#include <QByteArrayList>
#include <QList>
#include <QObject>

#include <functional>

class QSocketNotifier;

class SocketModem : public QObject
{
public:
    SocketModem();
    ~SocketModem() override;

    bool isListening() const { return m_listener >= 0; }
    // What to hand ModemManager as the port.
    QString port() const { return m_port; }
    QByteArrayList commands() const { return m_commands; }
    bool received(const QByteArray &command) const { return m_commands.contains(command); }
    // The modem is gone, as a USB modem pulled out: every connection and the port close.
    void vanish();

    // Answers a command with the text between "\r\n"s, or with nothing to leave it to the
    // table.
    std::function<QByteArray(const QByteArray &)> handler;

private:
    struct Connection
    {
        int fd;
        QSocketNotifier *notifier;
        QByteArray pending;
    };

    void accept();
    void read(int fd);
    QByteArray answerTo(const QByteArray &command) const;

    QString m_port;
    int m_listener = -1;
    QSocketNotifier *m_acceptor = nullptr;
    QList<Connection> m_connections;
    QByteArrayList m_commands;
};
