/*
 * A band of a form: the strip across a window that holds the controls of one
 * tool. It draws nothing (the form shows through) and takes no focus; it groups
 * its controls under the tool's name for screen readers, which announce the
 * name as the focus enters the band, and describes each of its focusable
 * controls by its own name and the band's ("Stop, Timer"), so that the three
 * Stop buttons of the main window are told apart.
 */
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractButton;
QT_END_NAMESPACE

class Band : public QWidget
{
    Q_OBJECT

public:
    // A band at its rectangle on the form, read as a group of that name.
    Band(QWidget *form, const QString &name, const QRect &rect);

    // Moves the controls into the band, each at the same place on the form, and in this
    // order above one another; the band grows to hold any that reach past it.
    void gather(const QList<QWidget *> &controls);

    // A control's caption as a screen reader says it: without the access key's '&'.
    static QString spoken(const QString &caption);
    // Sets a button's caption and keeps its description in step with it ("Resume, Timer").
    static void setCaption(QAbstractButton *button, const QString &caption);

private:
    void describe(QWidget *control) const;
};
