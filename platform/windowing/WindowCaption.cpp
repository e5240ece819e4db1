/*
 * Forwards captions to setExactWindowTitle(); the window is not owned and must outlive its use
 * here.
 */
#include "platform/windowing/WindowCaption.h"

#include "platform/windowing/WindowTitle.h"

WindowCaption::WindowCaption(QWidget *window)
    : m_window(window)
{}

void WindowCaption::setCaption(const QString &text)
{
    setExactWindowTitle(m_window, text);
}
