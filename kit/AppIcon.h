/*
 * The program's window icons, PNG pictures at 32 x 32 and 16 x 16 in the 16
 * standard VGA colours only, from the resource kit/icons/icons.qrc:
 *   appIcon()        the main window: a red alarm clock with a white dial and black hands;
 *   phoneListIcon()  the phone list: a white push-button desk telephone on a grey modem
 *                    with a red light;
 *   warningIcon()    the clock dialogs: a yellow warning triangle with a black exclamation mark.
 */
#pragma once

#include <QIcon>

QIcon appIcon();
QIcon phoneListIcon();
QIcon warningIcon();
