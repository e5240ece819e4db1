/*
 * The program's private modules (zantorin-<name>.so), each holding a library
 * that only some uses need, loaded at the first such use. They lie in the
 * program's folder under the library folder beside its bin folder, as
 * installed and in the build tree. A module once loaded stays.
 */
#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// Where a program in programDir looks for the module of that file name.
QStringList modulePaths(const QString &programDir, const QString &fileName);
// The same for this program; empty before the application object exists.
QStringList programModulePaths(const QString &fileName);
// The entry point of the first module of the paths that exists and has it; null (and a
// warning) when none does.
QFunctionPointer moduleEntry(const QStringList &paths, const char *symbol);
