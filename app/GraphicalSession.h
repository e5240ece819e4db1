/*
 * Whether the program was started where a window can open. Without a display
 * (a text console, a remote shell without forwarding) the toolkit would abort
 * with a page of advice and a core dump; main() says instead, in one line, that
 * the program needs a graphical session, and exits.
 *
 * The rule looks at the environment only: a platform the user names other than
 * the two desktop ones (offscreen, vnc, ...) is taken as it is, and a display
 * that is named but cannot be reached is left to the toolkit to report.
 */
#pragma once

#include <QString>

namespace GraphicalSession {

// The one line to print when no window can open, or an empty text when one can.
// The arguments are the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
QString missing(const QString &platform, const QString &display, const QString &waylandDisplay);

} // namespace GraphicalSession
