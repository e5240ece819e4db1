/*
 * Builds the installed tree in the constructor, by running a patched copy of the build's install
 * script through CMake in script mode. The CMake cache supplies the cmake program, the source
 * directory and the build path. Each step that fails stores a message and returns, so a later step
 * can rely on the earlier ones, and an empty error text means the install finished.
 */
#include "InstallTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Reads one value from the build's CMake cache, such as CMAKE_COMMAND.
QString cacheValue(const QString &buildDir, const QString &key)
{
    QFile cache(QDir(buildDir).filePath(QStringLiteral("CMakeCache.txt")));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The type between colon and equals sign is skipped: from
    // CMAKE_COMMAND:INTERNAL=/usr/bin/cmake the capture is /usr/bin/cmake. An absent key gives an
    // empty string, as an unreadable cache does.
    const QRegularExpression line(QStringLiteral("^%1:[A-Z]+=(.*)$").arg(key));
    while (!cache.atEnd()) {
        const auto match = line.match(QString::fromUtf8(cache.readLine()).trimmed());
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

} // namespace

InstallTree::InstallTree()
{
    if (!m_prefix.isValid() || !m_scratch.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    const QString buildDir =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString cmake = cacheValue(buildDir, QStringLiteral("CMAKE_COMMAND"));
    m_sourceDir = cacheValue(buildDir, QStringLiteral("CMAKE_HOME_DIRECTORY"));
    const QString binaryDir = cacheValue(buildDir, QStringLiteral("CMAKE_CACHEFILE_DIR"));
    if (cmake.isEmpty() || m_sourceDir.isEmpty() || binaryDir.isEmpty()) {
        m_error = QStringLiteral("no CMake cache in ") + buildDir;
        return;
    }

    QFile script(QDir(buildDir).filePath(QStringLiteral("cmake_install.cmake")));
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("cannot read ") + script.fileName();
        return;
    }
    QString text = QString::fromUtf8(script.readAll());
    const QString manifest = QStringLiteral("file(WRITE \"%1/${CMAKE_INSTALL_MANIFEST}\"");
    // Checked first because replace() would silently change nothing, and the manifest would then
    // land in the build tree. The search uses the directory as the cache spells it, not the path
    // derived from the test program.
    if (!text.contains(manifest.arg(binaryDir))) {
        m_error = QStringLiteral("the install script writes no manifest");
        return;
    }
    text.replace(manifest.arg(binaryDir), manifest.arg(m_scratch.path()));
    QFile ownScript(m_scratch.filePath(QStringLiteral("cmake_install.cmake")));
    if (!ownScript.open(QIODevice::WriteOnly | QIODevice::Text) ||
        ownScript.write(text.toUtf8()) <= 0) {
        m_error = QStringLiteral("cannot write ") + ownScript.fileName();
        return;
    }
    // Closing flushes the buffered text, so cmake reads a complete script.
    ownScript.close();

    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(cmake, {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + m_prefix.path(),
                          QStringLiteral("-P"), ownScript.fileName()});
    // A cmake that never started fails the wait too.
    if (!install.waitForFinished(60000) || install.exitStatus() != QProcess::NormalExit ||
        install.exitCode() != 0)
        m_error =
            QStringLiteral("the install failed: ") + QString::fromLocal8Bit(install.readAll());
}
