/*
 * The window's part of the start, from the application object to the end of
 * its event loop. It lives in a module of its own (zantorin-window.so), which
 * main() loads only once this start has the program's name on the bus: a
 * start that hands its request over to the running window never loads the
 * toolkit's graphical libraries, most of what such a start would cost.
 *
 * A line with Qt's own options is read again here, once QApplication has
 * taken them, and only then handed over if a window runs. At the end the
 * name is let go before the window goes.
 */
#pragma once

#include "app/CommandLine.h"

#include <QtGlobal>

class ApplicationBus;

// The program's exit status. Looked up by this name in the module.
extern "C" Q_DECL_EXPORT int zantorinWindow(int &argc, char **argv, ApplicationBus &bus,
                                            CommandLine commandLine);
using WindowMain = decltype(&zantorinWindow);
