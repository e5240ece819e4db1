/*
 * Builds the environment handed to a started program: a copy of the test's own, with chosen
 * variables overwritten or removed. programEnvironment() does the work, displaylessEnvironment()
 * takes more out of its result, and unreachableBusAddress() fills in wherever the caller named no
 * bus.
 */
#include "ProgramEnvironment.h"

#include <QDir>

QString unreachableBusAddress(const QString &dir)
{
    return QStringLiteral("unix:path=") + QDir(dir).filePath(QStringLiteral("no-bus"));
}

QProcessEnvironment programEnvironment(const QString &home, const QString &busAddress,
                                       const QString &systemBusAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QDir dir(home);
    dir.mkpath(QStringLiteral("config"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set in every case, because the copied environment may already hold a real bus address that
    // the program would otherwise inherit.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       busAddress.isEmpty() ? unreachableBusAddress(home) : busAddress);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       systemBusAddress.isEmpty() ? unreachableBusAddress(home) : systemBusAddress);
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    return environment;
}

QProcessEnvironment displaylessEnvironment(const QString &home)
{
    QProcessEnvironment environment = programEnvironment(home);
    // QT_QPA_PLATFORM goes too: programEnvironment() has just set it to offscreen, and with that
    // Qt would start without needing a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}
