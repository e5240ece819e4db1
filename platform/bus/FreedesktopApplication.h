/*
 * The object a running window exports on the bus: the freedesktop
 * org.freedesktop.Application interface, through which the desktop (a
 * desktop entry with DBusActivatable=true) and later starts of the program
 * reach it.
 *
 * - Activate(platform_data): come to the front;
 * - Open(uris, platform_data): take the first link (a start or the desktop
 *   opens one at a time);
 * - ActivateAction("dial", [number], platform_data): dial a number at once,
 *   as --dial asks. Other actions are answered with an error.
 *
 * The platform data's "activation-token" and "desktop-startup-id" travel with
 * the request; one that is too long or holds control characters is dropped.
 * Everything else is checked where it is used: the links by the link rule.
 */
#pragma once

#include "services/AppRequest.h"

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class FreedesktopApplication : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    using Sink = std::function<void(const AppRequest &)>;

    explicit FreedesktopApplication(Sink sink);

    static QString interfaceName() { return QStringLiteral("org.freedesktop.Application"); }
    // The object path that belongs to a bus name: /io/github/zantorin/Zantorin for ours.
    static QString objectPath(const QString &busName);
    static QString dialAction() { return QStringLiteral("dial"); }

    // A token as it goes on the bus, and as it is read back from it.
    static QVariantMap platformData(const ActivationToken &token);
    static ActivationToken token(const QVariantMap &platformData);

public slots:
    void Activate(const QVariantMap &platform_data);
    void Open(const QStringList &uris, const QVariantMap &platform_data);
    void ActivateAction(const QString &action_name, const QVariantList &parameter,
                        const QVariantMap &platform_data);

private:
    Sink m_sink;
};
