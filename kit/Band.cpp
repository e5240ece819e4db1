/*
 * Registers bands with the accessibility system and takes controls over from the form. gather()
 * reads where the controls already stand, so they must be placed before it runs. It describes
 * those reached by Tab through describe(), which setCaption() runs again after changing a button's
 * text, so description and caption stay in step.
 */
#include "kit/Band.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Bands are read as groups, not as the blank panes a plain widget would be.
QAccessibleInterface *bandAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Band") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    // Null leaves other classes to the remaining factories.
    return nullptr;
}

} // namespace

Band::Band(QWidget *form, const QString &name, const QRect &rect)
    : QWidget(form)
{
    // installFactory() returns nothing, so the comma supplies the value; the static makes it run
    // once for all bands.
    static const bool factoryInstalled = (QAccessible::installFactory(bandAccessible), true);
    Q_UNUSED(factoryInstalled);
    setAccessibleName(name);
    setGeometry(rect);
    setFocusPolicy(Qt::NoFocus);
}

void Band::gather(const QList<QWidget *> &controls)
{
    QRect reach = geometry();
    for (QWidget *control : controls)
        reach |= QRect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
    setGeometry(reach);
    for (QWidget *control : controls) {
        // Taken before setParent() changes what the position is relative to: a control at (15, 50)
        // on the form moves to (5, 30) in a band at (10, 20).
        const QPoint onForm = control->mapTo(parentWidget(), QPoint(0, 0));
        // Reparenting leaves a control to be shown with its new parent, unless it was hidden.
        const bool hidden = control->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                            control->testAttribute(Qt::WA_WState_Hidden);
        control->setParent(this);
        control->move(onForm - pos());
        if (hidden)
            control->hide();
        if (control->focusPolicy() & Qt::TabFocus)
            describe(control);
    }
}

QString Band::spoken(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after '&' is copied unexamined, so "&&" gives one '&'; a trailing '&'
        // stays.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        text += caption.at(i);
    }
    return text;
}

void Band::setCaption(QAbstractButton *button, const QString &caption)
{
    button->setText(caption);
    for (QWidget *w = button->parentWidget(); w; w = w->parentWidget()) {
        if (auto *band = qobject_cast<Band *>(w)) {
            band->describe(button);
            return;
        }
    }
}

void Band::describe(QWidget *control) const
{
    const auto *button = qobject_cast<QAbstractButton *>(control);
    const QString name = button ? spoken(button->text()) : control->accessibleName();
    control->setAccessibleDescription(name + QStringLiteral(", ") + accessibleName());
}
