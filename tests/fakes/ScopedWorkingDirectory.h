/*
 * A fresh temporary directory as the working directory for as long as this
 * object lives; the previous working directory comes back afterwards. The
 * phone list file is read and written in the working directory, so the test
 * rig runs every window inside one of these and no test reaches a real file.
 */
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class ScopedWorkingDirectory
{
public:
    ScopedWorkingDirectory()
        : m_previous(QDir::currentPath())
    {
        if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
            qFatal("cannot enter a temporary working directory");
    }
    ~ScopedWorkingDirectory() { QDir::setCurrent(m_previous); }

    ScopedWorkingDirectory(const ScopedWorkingDirectory &) = delete;
    ScopedWorkingDirectory &operator=(const ScopedWorkingDirectory &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
