#include "shell/AppIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// From the 16-colour VGA palette; nothing in between, hence no antialiasing.
const QColor black(0, 0, 0);
const QColor maroon(128, 0, 0);
const QColor red(255, 0, 0);
const QColor white(255, 255, 255);
const QColor gray(128, 128, 128);

// The picture is laid out on a 16 x 16 grid and scaled by a whole factor, so the
// 32 x 32 version keeps the same shape with finer curves.
QImage clockPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int scale = size / 16;
    painter.scale(scale, scale);

    // Feet, behind the body.
    painter.setPen(QPen(black, 1));
    painter.drawLine(QPointF(4.5, 12.5), QPointF(2.5, 15.5));
    painter.drawLine(QPointF(11.5, 12.5), QPointF(13.5, 15.5));

    // Bells and the bar between them.
    painter.setPen(QPen(maroon, 1));
    painter.setBrush(red);
    painter.drawChord(QRectF(0.5, 0.5, 6, 6), 45 * 16, 180 * 16);
    painter.drawChord(QRectF(9.5, 0.5, 6, 6), -45 * 16, 180 * 16);
    painter.setPen(QPen(gray, 1));
    painter.drawLine(QPointF(7.5, 1.5), QPointF(8.5, 1.5));

    // Round red body with the white dial inside.
    painter.setPen(QPen(maroon, 1));
    painter.setBrush(red);
    painter.drawEllipse(QRectF(1.5, 2.5, 13, 12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(white);
    painter.drawEllipse(QRectF(3.5, 4.5, 9, 8));

    // Hands at ten past two: a long one up, a short one to the right.
    painter.setPen(QPen(black, 1));
    painter.drawLine(QPointF(8.0, 8.5), QPointF(8.0, 5.5));
    painter.drawLine(QPointF(8.0, 8.5), QPointF(10.5, 8.5));

    return image;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(clockPicture(32)));
    icon.addPixmap(QPixmap::fromImage(clockPicture(16)));
    return icon;
}

// Stand-ins until their own pictures are drawn.
QIcon phoneListIcon()
{
    return appIcon();
}

QIcon warningIcon()
{
    return appIcon();
}
