/*
 * Passes each caption on to the window given at construction.
 */
#include "shell/WindowCaption.h"

#include "shell/platform/WindowTitle.h"

WindowCaption::WindowCaption(QWidget *window)
    : m_window(window)
{}

void WindowCaption::setCaption(const QString &text)
{
    setExactWindowTitle(m_window, text);
}
