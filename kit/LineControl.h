/*
 * A thin solid line across a window, across or down, drawn in the default line colour.
 * It is pure decoration: it takes neither the focus nor mouse clicks.
 */
#pragma once

#include <QWidget>

class LineControl : public QWidget
{
    Q_OBJECT

public:
    explicit LineControl(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
