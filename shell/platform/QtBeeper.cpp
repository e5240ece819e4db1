/*
 * Hands each beep to Qt's static call, so no state is kept here.
 */
#include "shell/platform/QtBeeper.h"

#include <QApplication>

void QtBeeper::beep()
{
    QApplication::beep();
}
