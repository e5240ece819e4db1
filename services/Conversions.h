/*
 * Text and number conversions shared by every handler, in two parts:
 * DateTimeText (the "Medium time" format, the short date text, reading dates
 * and times) and NumberText (reading numbers, writing integers). A caller that
 * needs only one part may include it alone.
 */
#pragma once

#include "services/DateTimeText.h"
#include "services/NumberText.h"
