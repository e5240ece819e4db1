#include "clockset/ClockDialog.h"

#include "shell/AppIcon.h"
#include "shell/FormKit.h"

#include <QKeyEvent>

ClockDialog::ClockDialog(QWidget *parent, const char *name, const char *caption,
                         const QRect &clientArea)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromLatin1(caption));
    setWindowIcon(warningIcon());
    setFont(FormKit::sansFont(9.75));
    setGeometry(clientArea);
}

void ClockDialog::keyPressEvent(QKeyEvent *event)
{
    // A stock dialog rejects on Esc and presses its default button on Enter; these press nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
