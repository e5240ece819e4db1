/*
 * An X server of the test's own (Xvfb on the first free display, no window
 * manager), ended by its pid when the object goes. The test holds a
 * connection of its own to read what the program puts on the screen: the
 * shown top-level window, its properties, and the messages sent to the root
 * window.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <optional>

class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    bool start();
    QByteArray display() const { return m_display; }
    // The test's own connection and the screen's root window, for watching it directly.
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const;
    // The environment given, for a program that is to show its windows on this server.
    QProcessEnvironment environmentFor(QProcessEnvironment environment) const;

    // The first viewable top-level window, or nullopt while there is none.
    std::optional<xcb_window_t> shownWindow() const;
    // Its caption (WM_NAME), or nullopt while there is none.
    std::optional<QByteArray> shownWindowTitle() const;
    // A property of a window as bytes; empty when it is not set.
    QByteArray property(xcb_window_t window, const char *name) const;
    // The window that has the input focus.
    xcb_window_t focus() const;

    // From now on, the client messages sent to the root window are kept.
    void watchRoot();
    // The startup notification messages received so far, each put together from its pieces.
    QList<QByteArray> startupMessages();
    // The server's present time, which no other client has seen in an event.
    std::optional<xcb_timestamp_t> serverTime();

private:
    xcb_atom_t atom(const char *name) const;
    void readEvents();

    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
    QList<QByteArray> m_messages;
    QByteArray m_pending;
    std::optional<xcb_timestamp_t> m_lastTime;
    xcb_window_t m_clockWindow = XCB_WINDOW_NONE;
};
