/*
 * The two captions of the countdown's and the stopwatch's pause button. Each
 * handler tells from the caption whether its count is paused, so both rooms
 * must compare against the very same texts.
 */
#pragma once

#include <QString>

inline const QString &pauseCaption()
{
    static const QString text = QStringLiteral("Pa&use");
    return text;
}

inline const QString &resumeCaption()
{
    static const QString text = QStringLiteral("Res&ume");
    return text;
}
