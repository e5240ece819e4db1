/*
 * Starts Xvfb, connects to it with xcb and reads windows, properties and root window messages over
 * that connection. start() must succeed before the queries are used, as they need m_connection.
 * For startup messages, watchRoot() comes before the program under test sends any. Incoming events
 * are drained by readEvents(), which both startupMessages() and serverTime() call, so messages
 * that arrive while the time is awaited are kept too.
 */
#include "PrivateXServer.h"

#include "Sanitizers.h"

#include "platform/windowing/X11Atom.h"

#include <QScopeGuard>
#include <QTest>

#include <cstdlib>
#include <cstring>

PrivateXServer::~PrivateXServer()
{
    // Still null when start() gave up before connecting. The connection is closed while the server
    // is alive to see it go.
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool PrivateXServer::start()
{
    m_server.setProgram(QStringLiteral("Xvfb"));
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output.
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1024x768x24")});
    m_server.start();
    if (!m_server.waitForStarted(5000))
        return false;
    QByteArray number;
    // Only the newline shows that the number is whole: a first piece "1" could be the start of
    // "12".
    while (!number.contains('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n'))
        return false;
    m_display = ':' + number.trimmed();
    m_connection = xcb_connect(m_display.constData(), nullptr);
    // xcb_connect() returns an object even on failure, so the error has to be asked for. The
    // destructor releases that object in either case.
    return !xcb_connection_has_error(m_connection);
}

QProcessEnvironment PrivateXServer::environmentFor(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A program that prefers Wayland could otherwise open its windows on the developer's own
    // session.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // libxkbcommon-x11 hands strndup() names that are not NUL-terminated, which strndup()
    // allows and AddressSanitizer's strict string checks do not.
    if (addressSanitizer) {
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        // Options are separated by colons and a later one wins, so "detect_leaks=0" becomes
        // "detect_leaks=0:strict_string_checks=0" and the caller's other options stay in force.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + QStringLiteral(":strict_string_checks=0"));
    }
    return environment;
}

xcb_window_t PrivateXServer::root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

xcb_atom_t PrivateXServer::atom(const char *name) const
{
    return internAtom(m_connection, name);
}

std::optional<xcb_window_t> PrivateXServer::shownWindow() const
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, screen->root), nullptr);
    if (!tree)
        return std::nullopt;
    const auto freeTree = qScopeGuard([tree] { std::free(tree); });
    // With no window manager to reparent them, top-level windows are direct children of the root.
    // The server lists them from bottom to top, so of several shown windows the lowest in the
    // stack is returned.
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        // There are no attributes if the window was destroyed between the two requests; it is then
        // passed over.
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable)
            return children[i];
    }
    return std::nullopt;
}

std::optional<QByteArray> PrivateXServer::shownWindowTitle() const
{
    const std::optional<xcb_window_t> window = shownWindow();
    if (!window)
        return std::nullopt;
    return property(*window, "WM_NAME");
}

QByteArray PrivateXServer::property(xcb_window_t window, const char *name) const
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (!reply)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

xcb_window_t PrivateXServer::focus() const
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    if (!reply)
        return XCB_WINDOW_NONE;
    // This may also be one of the protocol's special values, none or pointer root, rather than a
    // real window.
    const xcb_window_t window = reply->focus;
    std::free(reply);
    return window;
}

void PrivateXServer::watchRoot()
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // Startup messages are sent to the root with this event mask, so selecting it is what brings
    // them here. The selection belongs to this connection and leaves other clients' own untouched.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // No reply is awaited here, so the request could otherwise sit in xcb's buffer while messages
    // already go by.
    xcb_flush(m_connection);
}

void PrivateXServer::readEvents()
{
    static const xcb_atom_t begin = atom("_NET_STARTUP_INFO_BEGIN");
    static const xcb_atom_t more = atom("_NET_STARTUP_INFO");
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const auto freeEvent = qScopeGuard([event] { std::free(event); });
        // The top bit marks events that another client sent, as startup messages are, and has to
        // be masked off to compare the type.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            // After watchRoot() the root's property changes arrive here as well, and their times
            // must not pass for the clock's.
            if (notify->window == m_clockWindow)
                m_lastTime = notify->time;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type != begin && message->type != more)
                break;
            if (message->type == begin)
                m_pending.clear();
            const auto *bytes = reinterpret_cast<const char *>(message->data.data8);
            // Each event carries 20 bytes and a NUL ends the text. A text of 45 bytes comes as 20,
            // 20 and 5; one of 40 needs a third piece holding just the NUL, which adds nothing but
            // completes it.
            const qsizetype end = qsizetype(strnlen(bytes, 20));
            m_pending.append(bytes, end);
            if (end < 20) {
                m_messages.append(m_pending);
                m_pending.clear();
            }
            break;
        }
        default:
            break;
        }
    }
}

QList<QByteArray> PrivateXServer::startupMessages()
{
    readEvents();
    // The list is not emptied by reading, so each call returns the earlier messages again along
    // with the new.
    return m_messages;
}

std::optional<xcb_timestamp_t> PrivateXServer::serverTime()
{
    // A property change on a window of the test's own: no other client sees its time.
    if (m_clockWindow == XCB_WINDOW_NONE) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_clockWindow = xcb_generate_id(m_connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clockWindow, screen->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &mask);
    }
    // Cleared before the request, so that a time left from an earlier call cannot end the wait.
    m_lastTime.reset();
    // Appending nothing leaves the property's content alone, yet the server still reports a change
    // stamped with its time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clockWindow, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(m_connection);
    if (!QTest::qWaitFor(
            [this] {
                readEvents();
                return m_lastTime.has_value();
            },
            5000))
        return std::nullopt;
    return m_lastTime;
}
