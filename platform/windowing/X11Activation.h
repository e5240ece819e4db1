/*
 * Handing the focus to a window that is already on an X11 screen, for a
 * launch that came with a startup id (DESKTOP_STARTUP_ID). The launch's time,
 * the "_TIME" part of the id, becomes the time of the activation request, so
 * that the window manager sees the click that launched it rather than an old
 * event of this program; the id goes on the window as _NET_STARTUP_ID; and
 * the "remove" message of the startup notification protocol ends the
 * launch's busy cursor, which no newly mapped window would end here.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

// Raises nothing itself: the caller has raised the window. Without an id only the focus is asked.
void activateOnX11(QWidget &window, const QString &startupId);
