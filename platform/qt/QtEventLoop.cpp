#include "platform/qt/QtEventLoop.h"

#include <QApplication>
#include <QWidget>

void QtEventLoop::yield()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::waitForEvents()
{
    // Once the program has ended nothing may run, and nothing may be waited for.
    if (m_ended)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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
