/*
 * Asks Qt's accessibility layer for the names it would give a screen reader. The search covers the
 * window's descendants, not the window itself, and hidden widgets count too.
 */
#include "AccessibleNames.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QWidget>

namespace AccessibleNames {

QString nameOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QStringList unnamed(QWidget *window)
{
    QStringList missing;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Menu items are actions, not child widgets, so they are reached through the menu's
        // accessible children. The index counts separators: a nameless item after one entry and a
        // separator is reported as number 2.
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; accessible && i < accessible->childCount(); ++i) {
                QAccessibleInterface *item = accessible->child(i);
                if (item->role() != QAccessible::Separator &&
                    item->text(QAccessible::Name).trimmed().isEmpty())
                    missing.append(menu->objectName() + QLatin1Char('/') + QString::number(i));
            }
        } else if (widget->focusPolicy() & Qt::TabFocus) {
            if (nameOf(widget).trimmed().isEmpty())
                missing.append(widget->objectName());
        }
    }
    return missing;
}

} // namespace AccessibleNames
