/*
 * A connection to baresip's control socket (its ctrl_tcp module): netstring
 * framed JSON, commands out, responses and events in. Plain POSIX sockets
 * under a QSocketNotifier, so the program links no network library for it.
 * Only numeric addresses and "localhost" are taken: a name to look up could
 * hold the user-interface thread for as long as a resolver likes. Every wait
 * here is bounded; whatever arrives is checked to be a JSON object of a sane
 * size before anyone sees it.
 */
#pragma once

#include "services/Netstring.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

class BaresipControl : public QObject
{
public:
    BaresipControl();
    ~BaresipControl() override;

    // Connects to "host:port"; false with the reason in plain words.
    bool open(const QString &hostPort, QString *reason);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Sends one command; false when the socket would not take it.
    bool send(const QJsonObject &command);
    // Reads until the response carrying token arrives, at most timeoutMs; messages that
    // come before it go to the message handler as usual.
    std::optional<QJsonObject> waitForResponse(const QString &token, int timeoutMs);

    void setMessageHandler(std::function<void(const QJsonObject &)> handler)
    {
        m_onMessage = std::move(handler);
    }
    // The far side closed the connection, or broke its framing.
    void setClosedHandler(std::function<void(const QString &)> handler)
    {
        m_onClosed = std::move(handler);
    }

private:
    void readAvailable();
    void lost(const QString &reason);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    Netstring::Reader m_reader;
    QString m_waitToken;
    std::optional<QJsonObject> m_waited;
    std::function<void(const QJsonObject &)> m_onMessage;
    std::function<void(const QString &)> m_onClosed;
};
