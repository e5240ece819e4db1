/*
 * The application title, shown by every message box and input box that is
 * given no title of its own.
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
