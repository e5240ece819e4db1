/*
 * Whether the display a start would open its window on is there, asked before
 * the toolkit starts (the toolkit aborts when it cannot connect): an X server
 * is connected to and let go, a Wayland compositor's socket is connected to
 * and closed, and the toolkit's platform plugins are listed by their keys
 * from their metadata, without loading them.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace DisplayProbe {

// Whether an X server accepts a connection at display (as DISPLAY names it).
bool x11Answers(const QString &display);
// Whether a compositor listens at the Wayland socket name (as WAYLAND_DISPLAY names it:
// absolute, or in runtimeDir); why holds the system's reason when not.
bool waylandAnswers(const QString &name, const QString &runtimeDir, QString *why);
// The keys of the installed platform plugins ("xcb", "wayland", "offscreen", ...).
QStringList platformKeys();
// Whether a plugin for key lies where the toolkit looks, under the name its own plugins have
// (libq<key>.so, or libq<key>-generic.so as the Wayland one is called); nothing is read.
bool platformFile(const QString &key);

} // namespace DisplayProbe
