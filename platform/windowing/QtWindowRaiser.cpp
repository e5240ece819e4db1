#include "platform/windowing/QtWindowRaiser.h"

#include "platform/windowing/X11Activation.h"

#include <QGuiApplication>
#include <QWidget>

void QtWindowRaiser::raise(QWidget &window, const ActivationToken &token)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        activateOnX11(window, token.x11);
        return;
    }
    // Qt's Wayland plugin hands the compositor the token it finds in XDG_ACTIVATION_TOKEN
    // with the activation request. A compositor without xdg-activation leaves it unread:
    // then it is taken out here, so that nothing this program starts inherits it.
    const bool wayland = platform.startsWith(QLatin1String("wayland")) && !token.wayland.isEmpty();
    if (wayland)
        qputenv("XDG_ACTIVATION_TOKEN", token.wayland.toUtf8());
    window.activateWindow();
    if (wayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}
