/*
 * The folder the phone list is kept in: the folder the program is started in,
 * as a start from a terminal or from the desktop's menu (which starts it in
 * the home folder) has it. The bus, when it starts the program for a link
 * clicked while no window runs, and service managers start it in the root
 * folder, where the list does not belong and cannot be written: the list is
 * then kept in the home folder, as a start from the menu keeps it.
 */
#pragma once

#include <QString>

namespace ListFolder {

QString of(const QString &workingFolder, const QString &homeFolder);

} // namespace ListFolder
