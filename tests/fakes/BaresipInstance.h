/*
 * A baresip of the test's own on the loopback address: its configuration, an
 * account without a registrar, and a file of silence for its microphone, in
 * a temporary directory; its control socket (ctrl_tcp) and SIP port on free
 * loopback ports. A callee's account answers every call at once. The process
 * logs to a file in its directory and is stopped by its pid at the end.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class BaresipInstance
{
public:
    // The user part of the account; a callee answers on its own.
    BaresipInstance(const QString &user, bool callee);
    ~BaresipInstance();

    BaresipInstance(const BaresipInstance &) = delete;
    BaresipInstance &operator=(const BaresipInstance &) = delete;

    // Why baresip cannot run here, or empty when it can.
    static QString missing();

    // Starts it and waits, a few seconds at most, until its control socket answers.
    bool start();
    QString error() const { return m_error; }

    QString controlAddress() const; // "127.0.0.1:port"
    QString sipAddress() const;     // "127.0.0.1:port"
    QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_user;
    bool m_callee;
    quint16 m_controlPort = 0;
    quint16 m_sipPort = 0;
    QString m_error;
};
