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
const QColor silver(192, 192, 192);
const QColor yellow(255, 255, 0);
const QColor olive(128, 128, 0);

// Each picture is laid out on a 16 x 16 grid and scaled by a whole factor, so the
// 32 x 32 version keeps the same shape with finer curves.
QImage blankPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter, int size)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int scale = size / 16;
    painter.scale(scale, scale);
}

QImage clockPicture(int size)
{
    QImage image = blankPicture(size);
    QPainter painter(&image);
    prepare(painter, size);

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

QImage phonePicture(int size)
{
    QImage image = blankPicture(size);
    QPainter painter(&image);
    prepare(painter, size);

    // The grey modem underneath: a light top, a darker front with a red light.
    painter.setPen(QPen(black, 1));
    painter.setBrush(silver);
    painter.drawRect(QRectF(0.5, 10.5, 15, 4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gray);
    painter.drawRect(QRectF(1, 13, 14, 1));
    painter.setBrush(red);
    painter.drawRect(QRectF(2, 12, 2, 1));
    painter.setBrush(black);
    painter.drawRect(QRectF(9, 12, 5, 1));

    // The white desk telephone standing on it, its push buttons in a block.
    painter.setPen(QPen(black, 1));
    painter.setBrush(white);
    const QPointF body[] = {{4.5, 5.5}, {11.5, 5.5}, {13.5, 10.5}, {2.5, 10.5}};
    painter.drawPolygon(body, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRectF(5 + 2 * column, 7 + 2 * row, 1, 1));
    }

    // The handset across the top, ear and mouth pieces bent down onto the cradle.
    painter.setPen(QPen(black, 1));
    painter.setBrush(white);
    painter.drawRect(QRectF(3.5, 1.5, 9, 2));
    painter.drawRect(QRectF(1.5, 2.5, 3, 3));
    painter.drawRect(QRectF(11.5, 2.5, 3, 3));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(2, 2, 12, 1.5));
    painter.drawRect(QRectF(2, 3, 2.5, 2.5));
    painter.drawRect(QRectF(11.5, 3, 2.5, 2.5));

    return image;
}

QImage warningPicture(int size)
{
    QImage image = blankPicture(size);
    QPainter painter(&image);
    prepare(painter, size);

    // A yellow triangle on its base with a dark rim, and a black exclamation mark.
    painter.setPen(QPen(olive, 1));
    painter.setBrush(yellow);
    const QPointF triangle[] = {{8, 0.5}, {15.5, 14.5}, {0.5, 14.5}};
    painter.drawPolygon(triangle, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black);
    painter.drawRect(QRectF(7, 5, 2, 5));
    painter.drawRect(QRectF(7, 11, 2, 2));

    return image;
}

QIcon iconOf(QImage (*picture)(int))
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture(32)));
    icon.addPixmap(QPixmap::fromImage(picture(16)));
    return icon;
}

} // namespace

QIcon appIcon()
{
    return iconOf(clockPicture);
}

QIcon phoneListIcon()
{
    return iconOf(phonePicture);
}

QIcon warningIcon()
{
    return iconOf(warningPicture);
}
