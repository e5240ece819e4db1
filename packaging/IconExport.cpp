/*
 * Build-time tool: writes the program's icons as PNG files for the desktop's
 * icon theme, so the installed pictures are the very ones the windows show.
 *   zantorin_icons <directory> <name> [app|phonelist|warning]
 * writes <directory>/16x16/<name>.png and <directory>/32x32/<name>.png.
 */
#include "kit/AppIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Pixmaps need a GUI application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: zantorin_icons <directory> <name> [app|phonelist|warning]\n");
        return 2;
    }
    const QString which = args.size() == 4 ? args.at(3) : QStringLiteral("app");
    QIcon icon;
    if (which == QLatin1String("app"))
        icon = appIcon();
    else if (which == QLatin1String("phonelist"))
        icon = phoneListIcon();
    else if (which == QLatin1String("warning"))
        icon = warningIcon();
    else {
        std::fprintf(stderr, "zantorin_icons: unknown icon %s\n", qPrintable(which));
        return 2;
    }

    const QDir directory(args.at(1));
    for (const int size : {16, 32}) {
        const QString folder = QStringLiteral("%1x%1").arg(size);
        const QString file =
            directory.filePath(folder + QLatin1Char('/') + args.at(2) + QStringLiteral(".png"));
        const QImage image = icon.pixmap(size, size).toImage();
        if (image.size() != QSize(size, size) || !directory.mkpath(folder) ||
            !image.save(file, "PNG")) {
            std::fprintf(stderr, "zantorin_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
