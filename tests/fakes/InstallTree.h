/*
 * This build installed into a fresh temporary prefix, as a user installs it
 * under ~/.local: the tests read the installed files and start the installed
 * program. The build is found from the test program's place (<build>/tests)
 * and its CMake cache.
 *
 * `cmake --install` would also write its list of installed files into the
 * build tree, which a developer other than the one who built it may only
 * read; the build's own install script runs instead, with that list sent to a
 * folder of its own, and with the temporary prefix.
 */
#pragma once

#include <QString>
#include <QTemporaryDir>

class InstallTree
{
public:
    InstallTree();

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString prefix() const { return m_prefix.path(); }
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }
    QString sourceDir() const { return m_sourceDir; }

private:
    QTemporaryDir m_prefix;
    QTemporaryDir m_scratch;
    QString m_sourceDir;
    QString m_error;
};
