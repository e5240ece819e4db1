/*
 * Puts a caption on a top-level window so that the desktop shows exactly that
 * text. Qt on X11 and on Wayland replaces an empty title with the program's
 * name; an empty caption here stays empty on both.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

void setExactWindowTitle(QWidget *window, const QString &title);
