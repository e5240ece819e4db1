/*
 * The application title, shown by every message box and input box that is
 * given no title of its own, and the program's id on the desktop: the name of
 * its desktop entry and of its icon, which notifications and sounds name too.
 */
#pragma once

#include <QString>

inline const QString &applicationTitle()
{
    static const QString title = QStringLiteral("ZANTORIN");
    return title;
}

inline QString effectiveTitle(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

inline const QString &desktopId()
{
    static const QString id = QStringLiteral("io.github.zantorin.Zantorin");
    return id;
}
