#include "shell/platform/QtEventLoop.h"

#include <QApplication>
#include <QWidget>

void QtEventLoop::yield()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::endProgram()
{
    m_ended = true;
    // Hiding, not closing: a close would run the windows' close handlers again.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QCoreApplication::exit(0);
}
