/*
 * KDE Connect's daemon as a fake service on a test's bus, with the interfaces
 * that Debian 12's kdeconnect (22.12) exports, as far as a dial uses them:
 * org.kde.kdeconnect.daemon at /modules/kdeconnect (devices(onlyReachable,
 * onlyPaired), deviceNames), org.kde.kdeconnect.device at
 * /modules/kdeconnect/devices/ID (the properties name, type, isReachable and
 * isTrusted), and the share plugin's org.kde.kdeconnect.device.share at
 * .../ID/share, whose shareUrl calls are recorded.
 *
 * Its objects live on a thread of their own, so that the program's blocking
 * calls from the test's thread are answered as a separate daemon would.
 */
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

struct FakePhone
{
    QString id;
    QString name;
    bool reachable = true;
    bool trusted = true;
};

class FakeKdeConnectDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")

public:
    QList<FakePhone> phones;

public slots:
    QStringList devices(bool onlyReachable, bool onlyPaired);
    QMap<QString, QString> deviceNames(bool onlyReachable, bool onlyPaired);
};

class FakeKdeConnectDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device")
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString type READ type)
    Q_PROPERTY(bool isReachable READ isReachable)
    Q_PROPERTY(bool isTrusted READ isTrusted)

public:
    explicit FakeKdeConnectDevice(const FakePhone &phone)
        : m_phone(phone)
    {}
    QString name() const { return m_phone.name; }
    QString type() const { return QStringLiteral("smartphone"); }
    bool isReachable() const { return m_phone.reachable; }
    bool isTrusted() const { return m_phone.trusted; }

private:
    FakePhone m_phone;
};

class FakeKdeConnectShare : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.share")

public:
    QStringList *shared = nullptr;
    QMutex *lock = nullptr;

public slots:
    void shareUrl(const QString &url);
};

class FakeKdeConnect
{
public:
    // Takes the service's name on the connection and exports the phones.
    FakeKdeConnect(QDBusConnection connection, const QList<FakePhone> &phones);
    ~FakeKdeConnect();

    bool isRegistered() const { return m_registered; }
    // Every URL shared, in order.
    QStringList shared() const;

private:
    QDBusConnection m_connection;
    QThread m_thread;
    mutable QMutex m_lock;
    QStringList m_shared;
    FakeKdeConnectDaemon m_daemon;
    QList<std::shared_ptr<QObject>> m_objects;
    bool m_registered = false;
};
