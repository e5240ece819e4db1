/*
 * The second click of a double click that lands on a button only because the
 * first click put it there. Cancel hides itself and shows Dial in its place,
 * so the second click on Cancel would press Dial and dial the number again.
 * The guard notes when a click on the first button is released and swallows
 * a press on the second that comes within the system's double-click interval
 * of it, with the double-click and release events that belong to that press.
 * A later press, a key or a click from code is left alone.
 */
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

QT_BEGIN_NAMESPACE
class QAbstractButton;
QT_END_NAMESPACE

class DoubleClickGuard : public QObject
{
public:
    // Lives as long as the second button.
    DoubleClickGuard(QAbstractButton *first, QAbstractButton *second);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool tooSoon(quint64 timestamp) const;

    QPointer<QAbstractButton> m_first;
    std::optional<quint64> m_firstReleasedAt;
    bool m_swallowing = false;
};
