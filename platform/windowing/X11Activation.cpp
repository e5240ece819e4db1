/*
 * Asks for the focus on X11 on behalf of a launch, in a fixed order. The time read from the
 * startup id first moves Qt's clocks forward, then the id is written on the window, then Qt
 * requests activation, and last the launch is reported as finished to the root window. An id
 * without a usable time skips just the clock step. Without an id, or off X11, Qt's plain
 * activation is all that happens.
 */
#include "platform/windowing/X11Activation.h"

#include "platform/windowing/X11Atom.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <QtGui/private/qtx11extras_p.h>

#include <xcb/xcb.h>

#include <cstring>
#include <optional>

namespace {

// The launch's X server time, when the id carries one.
std::optional<quint32> launchTime(const QString &startupId)
{
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]{1,10})$"));
    const QRegularExpressionMatch match = time.match(startupId);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = match.captured(1).toULongLong(&ok);
    // Ten digits can exceed 32 bits: 4294967295 is accepted, 4294967296 is treated as no time.
    if (!ok || value > 0xffffffffULL)
        return std::nullopt;
    return quint32(value);
}

// X server times wrap around; a time is later when it is less than half the range ahead.
bool isLater(quint32 time, quint32 than)
{
    // The unsigned difference wraps: 5 against 0xfffffff0 gives 21, so 5 is later, though the
    // smaller number.
    return qint32(time - than) > 0;
}

// The message goes to the root window in pieces of 20 bytes, the first of one type and the
// rest of another, NUL-terminated and padded with NULs.
void sendStartupMessage(xcb_connection_t *connection, xcb_window_t from, const QByteArray &text)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    if (!screen || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The NUL counts towards the length: a text of 45 bytes becomes 46, sent as pieces of 20, 20
    // and 6.
    const QByteArray message = text + '\0';
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + at,
                    size_t(qMin<qsizetype>(20, message.size() - at)));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
}

QByteArray quoted(const QString &value)
{
    QByteArray text = value.toUtf8();
    // Backslashes go first; otherwise those added before the quotes would be doubled in turn.
    text.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + text + '"';
}

} // namespace

void activateOnX11(QWidget &window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || startupId.isEmpty()) {
        window.activateWindow();
        return;
    }
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());

    if (const std::optional<quint32> time = launchTime(startupId)) {
        // The clocks are only moved forward, so an old launch cannot set them back, and this must
        // come before activateWindow() for the request to carry the new time.
        if (isLater(*time, QX11Info::appUserTime()))
            QX11Info::setAppUserTime(*time);
        if (isLater(*time, QX11Info::appTime()))
            QX11Info::setAppTime(*time);
    }
    const xcb_atom_t netStartupId = internAtom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (netStartupId != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
        const QByteArray value = startupId.toUtf8();
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netStartupId, utf8, 8,
                            quint32(value.size()), value.constData());
    }
    window.activateWindow();
    sendStartupMessage(connection, id, "remove: ID=" + quoted(startupId));
    // xcb buffers requests, so without this the messages could wait unsent.
    xcb_flush(connection);
}
