/*
 * The window icon: a red alarm clock with a white dial and black hands,
 * drawn at 32 x 32 and 16 x 16 in the 16 standard VGA colours only.
 */
#pragma once

#include <QIcon>

QIcon appIcon();
