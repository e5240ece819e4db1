#include "app/GraphicalSession.h"

#include <QStringList>

namespace GraphicalSession {

QString missing(const QString &platform, const QString &display, const QString &waylandDisplay)
{
    // QT_QPA_PLATFORM may list fallbacks ("wayland;xcb") and options ("xcb:foo=bar").
    const QStringList wanted = platform.split(u';', Qt::SkipEmptyParts);
    for (const QString &entry : wanted) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (!name.startsWith(QLatin1String("xcb")) && !name.startsWith(QLatin1String("wayland")))
            return {};
    }
    if (!display.isEmpty() || !waylandDisplay.isEmpty())
        return {};
    return QStringLiteral("zantorin needs a graphical session: neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set. Start it from a desktop.");
}

} // namespace GraphicalSession
