/*
 * A notification server on a test's private bus that shows nothing and
 * writes down what it is asked. It answers GetCapabilities with the list it
 * is given, can hold back its answers to Notify until the test lets them go,
 * and sends the signals a user's clicks would make a real server send.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <utility>

struct NotifyCall
{
    QString app;
    uint replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = -1;
};

class FakeNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationServer(const QDBusConnection &bus,
                                    const QStringList &offered = {QStringLiteral("body")});

    void answerHeldCalls();
    // A click on a button of the notice (or, with the key "default", on the notice itself),
    // after the activation token if one is given, as servers send them.
    void invokeAction(uint id, const QString &key, const QString &activationToken = QString());
    // The user closing the notice with its close box.
    void dismiss(uint id);

    bool registered = false;
    bool holdAnswers = false;
    QStringList capabilities;
    QList<NotifyCall> notifies;
    QList<uint> closes;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints,
                int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    void emitSignal(const QString &name, const QVariantList &arguments);

    QDBusConnection m_bus;
    uint m_lastId = 0;
    QList<std::pair<QDBusMessage, uint>> m_held;
};
