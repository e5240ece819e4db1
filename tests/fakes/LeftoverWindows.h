/*
 * The top-level windows still on screen. A window suite's cleanup() waits for
 * this to be empty, so that a dialog or a modeless window one test leaves up
 * cannot take the keyboard or the clicks of the next.
 */
#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

inline QStringList visibleTopLevelWindows()
{
    QStringList names;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                         widget->objectName();
    }
    return names;
}
