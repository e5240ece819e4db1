/*
 * Handing the focus to a window on a Wayland compositor with the launch's
 * activation token (XDG_ACTIVATION_TOKEN), through the compositor's
 * xdg_activation_v1 global, which this program binds itself on its own event
 * queue the first time it is needed. A compositor without that global gets
 * nothing from here.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

// False when the token could not be handed to the compositor; the caller then asks for the
// focus the ordinary way.
bool activateOnWayland(QWidget &window, const QString &token);
