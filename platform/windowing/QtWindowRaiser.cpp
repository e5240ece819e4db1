#include "platform/windowing/QtWindowRaiser.h"

#include "platform/windowing/WaylandActivation.h"
#include "platform/windowing/X11Activation.h"

#include <QGuiApplication>
#include <QWidget>

void QtWindowRaiser::raise(QWidget &window, const ActivationToken &token)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        activateOnX11(window, token.x11);
    else if (!platform.startsWith(QLatin1String("wayland")) ||
             !activateOnWayland(window, token.wayland))
        window.activateWindow();
}
