/*
 * Swaps an empty or root working folder for the home folder, if that one is known.
 */
#include "app/ListFolder.h"

#include <QDir>

namespace ListFolder {

QString of(const QString &workingFolder, const QString &homeFolder)
{
    const bool rootFolder = workingFolder.isEmpty() || QDir(workingFolder) == QDir::root();
    return rootFolder && !homeFolder.isEmpty() ? homeFolder : workingFolder;
}

} // namespace ListFolder
