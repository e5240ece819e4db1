#include "kit/LineControl.h"

#include <QPainter>

LineControl::LineControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::paintEvent(QPaintEvent *)
{
    // One pixel along the middle of the rectangle, so a 1-pixel-thin control is the line
    // itself. Filled rather than stroked: the same pixels, without the pen's geometry.
    QPainter painter(this);
    if (width() >= height())
        painter.fillRect(0, height() / 2, width(), 1, Qt::black);
    else
        painter.fillRect(width() / 2, 0, 1, height(), Qt::black);
}
