/*
 * Answers two kinds of question. The connection tests open a real connection and drop it at once,
 * so their result holds only for that moment. The plugin searches share pluginFolders(), which
 * reads the environment anew on each call; platformFile() goes by file names alone, while
 * platformKeys() reads the plugins' metadata. No result is kept between calls, so the functions
 * can be called in any order.
 */
#include "platform/windowing/DisplayProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DisplayProbe {

bool x11Answers(const QString &display)
{
    // xcb_connect() returns an object even on failure, never null, so the error is asked for
    // separately and the object is disconnected in both cases to free it.
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

bool waylandAnswers(const QString &name, const QString &runtimeDir, QString *why)
{
    if (!name.startsWith(u'/') && runtimeDir.isEmpty()) {
        *why = QStringLiteral("XDG_RUNTIME_DIR is not set");
        return false;
    }
    const QByteArray path =
        QFile::encodeName(name.startsWith(u'/') ? name : QDir(runtimeDir).filePath(name));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // One byte stays free for the terminating NUL, which the zeroed address supplies: with a
    // 108-byte sun_path, a path of 107 bytes fits and one of 108 is refused.
    if (path.size() >= qsizetype(sizeof address.sun_path)) {
        *why = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // Read before close(), which may overwrite errno.
    if (!answered)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return answered;
}

namespace {

// Where the toolkit looks for its platform plugins: its own folder, QT_PLUGIN_PATH's folders
// and QT_QPA_PLATFORM_PLUGIN_PATH.
QStringList pluginFolders()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                        QStringLiteral("/platforms")};
    for (const QString &folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.append(folder + QStringLiteral("/platforms"));
    // Unlike the folders above, this one is searched as given, with no /platforms added.
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders.append(own);
    return folders;
}

} // namespace

bool platformFile(const QString &key)
{
    // A key with a path in it names no plugin file of ours to look for.
    if (key.isEmpty() || key.contains(u'/'))
        return false;
    for (const QString &folder : pluginFolders()) {
        // For "wayland" this tries libqwayland.so, then libqwayland-generic.so, in each folder.
        for (const QString &name :
             {QStringLiteral("libq%1.so"), QStringLiteral("libq%1-generic.so")}) {
            if (QFileInfo(QDir(folder).filePath(name.arg(key))).isFile())
                return true;
        }
    }
    return false;
}

QStringList platformKeys()
{
    QStringList keys;
    for (const QString &folder : pluginFolders()) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file))
                                         .metaData()
                                         .value(QStringLiteral("MetaData"))
                                         .toObject();
            for (const QJsonValue key : meta.value(QStringLiteral("Keys")).toArray()) {
                // Compared in lower case, so a plugin found in two folders, or keys that differ
                // only in case, give one entry.
                if (!keys.contains(key.toString().toLower()))
                    keys.append(key.toString().toLower());
            }
        }
    }
    keys.sort();
    return keys;
}

} // namespace DisplayProbe
