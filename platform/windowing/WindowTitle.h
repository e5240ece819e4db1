/*
 * Puts a caption on a top-level window so that the desktop shows exactly that
 * text. Qt on X11 and on Wayland replaces an empty title with the program's
 * name; an empty caption here stays empty on both.
 *
 * A caption can come from a hand-edited settings file of any length; the
 * title carries at most maxWindowTitleLength UTF-16 units of it, far more than
 * a title bar shows and far below what a display server accepts in one request.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

inline constexpr int maxWindowTitleLength = 4096;

void setExactWindowTitle(QWidget *window, const QString &title);
