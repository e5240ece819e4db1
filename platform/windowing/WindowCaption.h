/*
 * The caption of a top-level window as a CaptionSink: the text goes on the
 * title bar exactly as given, an empty one included.
 */
#pragma once

#include "services/CaptionSink.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class WindowCaption : public CaptionSink
{
public:
    explicit WindowCaption(QWidget *window);

    void setCaption(const QString &text) override;

private:
    QWidget *m_window;
};
