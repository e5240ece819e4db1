#include "kit/AppIcon.h"

#include <QSize>
#include <QString>

// Outside any namespace, as the resource's initializer is declared.
static void loadIconResource()
{
    // The resource is linked from a static library, where nothing else would keep it.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// The sizes are given, so that each picture is read only when a size of it is asked for.
QIcon iconOf(const QString &name)
{
    loadIconResource();
    QIcon icon;
    for (const int size : {32, 16})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

} // namespace

QIcon appIcon()
{
    return iconOf(QStringLiteral("zantorin"));
}

QIcon phoneListIcon()
{
    return iconOf(QStringLiteral("phonelist"));
}

QIcon warningIcon()
{
    return iconOf(QStringLiteral("warning"));
}
