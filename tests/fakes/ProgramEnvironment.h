/*
 * The environment for the real program started by a test: its home, settings
 * and runtime directory in the test's temporary directory, the offscreen
 * platform, no launch token of the test's own, and a session bus of the
 * test's choosing. Without a bus address the program is given one that
 * reaches nothing, so that it never meets the session bus of whoever runs the
 * tests, nor another test's window, and each start is its own window. The
 * system bus is one that reaches nothing too (the machine's logind must not
 * hear of a test's alarm), unless the test names one.
 */
#pragma once

#include <QProcessEnvironment>
#include <QString>

QProcessEnvironment programEnvironment(const QString &home, const QString &busAddress = {},
                                       const QString &systemBusAddress = {});

// The same with no display of any kind, for a program that must not need one.
QProcessEnvironment displaylessEnvironment(const QString &home);

// A bus address that reaches no bus: a socket path in dir that nothing listens on.
QString unreachableBusAddress(const QString &dir);
