/*
 * Where the main window's caption goes. The clock tick writes the caption
 * through this once a second; the window puts the text on its title bar
 * exactly as given (platform/windowing/WindowCaption), and a test can read it back there.
 */
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
QT_END_NAMESPACE

class CaptionSink
{
public:
    virtual ~CaptionSink() = default;
    virtual void setCaption(const QString &text) = 0;
};
