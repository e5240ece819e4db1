/*
 * What a screen reader is told about a window's controls: the accessible
 * name of a widget, and the controls of a window that would be read without
 * one. Every window built with the form kit can be checked with it.
 */
#pragma once

#include <QStringList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace AccessibleNames {

QString nameOf(QWidget *widget);
// Object names of the focusable controls, and captions of the menu items,
// that have no accessible name.
QStringList unnamed(QWidget *window);

} // namespace AccessibleNames
