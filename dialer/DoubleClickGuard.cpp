/*
 * Watches left-button events on both buttons: a release on the first leaves a timestamp, and the
 * next press on the second is measured against it, then passed on or withheld up to its release.
 * Events on the first button are only observed.
 */
#include "dialer/DoubleClickGuard.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

DoubleClickGuard::DoubleClickGuard(QAbstractButton *first, QAbstractButton *second)
    : QObject(second)
    , m_first(first)
{
    first->installEventFilter(this);
    second->installEventFilter(this);
}

bool DoubleClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;

    if (watched == m_first) {
        if (type == QEvent::MouseButtonRelease)
            m_firstReleasedAt = mouse->timestamp();
        return false;
    }
    if (m_swallowing) {
        if (type == QEvent::MouseButtonRelease)
            m_swallowing = false;
        return true;
    }
    if (type == QEvent::MouseButtonRelease)
        return false;
    // The press decides: the rest of its click goes the same way.
    const bool swallow = tooSoon(mouse->timestamp());
    // One release judges one press, so another click on the second button gets through even inside
    // the interval.
    m_firstReleasedAt.reset();
    m_swallowing = swallow;
    return swallow;
}

bool DoubleClickGuard::tooSoon(quint64 timestamp) const
{
    if (!m_firstReleasedAt || timestamp < *m_firstReleasedAt)
        return false;
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // With an interval of 400 ms and a release at 1000, a press at 1399 is swallowed and one at
    // 1400 passes.
    return timestamp - *m_firstReleasedAt < interval;
}
