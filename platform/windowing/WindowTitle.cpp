#include "platform/windowing/WindowTitle.h"

#include "platform/windowing/WaylandClient.h"

#include "platform/windowing/X11Atom.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

namespace {

void clearX11Title(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    static const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    xcb_flush(connection);
}

// Qt hands the compositor the program's name for an empty title, so the empty
// one is sent again, straight to the window's xdg_toplevel, after Qt's own.
void clearWaylandTitle(QWidget *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QWindow *handle = window->windowHandle();
    if (!native || !handle)
        return;
    auto *toplevel =
        static_cast<wl_proxy *>(native->nativeResourceForWindow("xdg_toplevel", handle));
    const WaylandClient *wayland = waylandClient();
    if (!toplevel || !wayland)
        return;
    // set_title is request 2 of xdg_toplevel in the stable xdg-shell protocol.
    const uint32_t setTitle = 2;
    wayland->proxyMarshalFlags(toplevel, setTitle, nullptr, wayland->proxyGetVersion(toplevel), 0,
                               "");
}

} // namespace

void setExactWindowTitle(QWidget *window, const QString &title)
{
    qsizetype length = qMin(title.size(), qsizetype(maxWindowTitleLength));
    // Never half a character: a pair of surrogates is kept or dropped whole.
    if (length < title.size() && length > 0 && title.at(length - 1).isHighSurrogate())
        --length;
    // "[*]" is Qt's placeholder for the modified mark; doubled, it shows as itself.
    QString escaped = title.left(length);
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    // Qt skips an unchanged title itself, except the empty one, which it would
    // hand to the platform again (and so bring the program's name back).
    if (!(title.isEmpty() && window->windowTitle().isEmpty()))
        window->setWindowTitle(escaped);
    if (!title.isEmpty())
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        clearX11Title(window);
    else if (platform.startsWith(QLatin1String("wayland")))
        clearWaylandTitle(window);
}
