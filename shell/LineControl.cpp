#include "shell/LineControl.h"

#include <QPainter>

LineControl::LineControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::paintEvent(QPaintEvent *)
{
    // One pixel along the middle of the rectangle, so a 1-pixel-thin control is the line itself.
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    if (width() >= height()) {
        const int y = height() / 2;
        painter.drawLine(0, y, width() - 1, y);
    } else {
        const int x = width() / 2;
        painter.drawLine(x, 0, x, height() - 1);
    }
}
