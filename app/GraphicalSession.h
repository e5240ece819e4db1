/*
 * Whether the program was started where a window can open. Without a display
 * (a text console, a remote shell without forwarding) the toolkit would abort
 * with a page of advice and a core dump; main() says instead, in one line, that
 * the program needs a graphical session, and exits.
 *
 * missing() looks at the environment only: a platform the user names other
 * than the two desktop ones (offscreen, vnc, ...) is taken as it is.
 * unreachable() then asks whether the display that is named answers (an X
 * server by a connection, a Wayland compositor by its socket) and whether a
 * platform named with -platform or QT_QPA_PLATFORM is installed at all, since
 * the toolkit aborts on either.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace GraphicalSession {

// The one line to print when no window can open, or an empty text when one can.
// The arguments are the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
QString missing(const QString &platform, const QString &display, const QString &waylandDisplay);

// The display a start asks for: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR,
// with the toolkit's -platform and -display options of the command line, which win.
struct Request
{
    QString platform;
    QString display;
    bool displayFromOption = false;
    QString waylandDisplay;
    QString runtimeDir;
};
Request requested(const QStringList &arguments);

// How the displays and platforms are asked about; the program's ask the system.
struct Probes
{
    std::function<bool(const QString &display)> x11;
    std::function<bool(const QString &name, const QString &runtimeDir, QString *why)> wayland;
    std::function<QStringList()> platformKeys;
    // Whether a plugin for the key is installed under its usual file name, a look that reads no
    // plugin; listing the keys reads every plugin's metadata, so it is done only where this
    // finds nothing (or is not given).
    std::function<bool(const QString &key)> platformFile = {};
};

// The one line to print when no display that the request names answers, or the platform it
// names is not installed; an empty text when one answers or it cannot be told.
QString unreachable(const Request &request, const Probes &probes);

// missing() and unreachable() for this start, with the system's probes.
QString problem(const QStringList &arguments);

} // namespace GraphicalSession
