/*
 * Stands for one heading or link of the browser's text. Its text, role, target and positions are
 * fixed when it is built, while its place on the screen is worked out from the browser on each
 * call. Links also offer actions, to follow or to focus them; headings offer none. The positions
 * fit only the text they were taken from, so elements have to be replaced when it changes.
 */
#include "platform/help/HelpElementAccessible.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

HelpElementAccessible::HelpElementAccessible(QTextBrowser *browser, const Span &span)
    : m_browser(browser)
    , m_span(span)
{}

bool HelpElementAccessible::isValid() const
{
    return m_browser;
}

QWindow *HelpElementAccessible::window() const
{
    QAccessibleInterface *document = parent();
    return document ? document->window() : nullptr;
}

QAccessibleInterface *HelpElementAccessible::parent() const
{
    // Asked of Qt on each call, so no pointer to the parent is kept here.
    return m_browser ? QAccessible::queryAccessibleInterface(m_browser.data()) : nullptr;
}

QString HelpElementAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return m_span.text;
    case QAccessible::Value:
        return m_span.href;
    case QAccessible::Description:
        return m_span.role == QAccessible::Heading ? QStringLiteral("Level %1").arg(m_span.level)
                                                   : QString();
    default:
        return {};
    }
}

QRect HelpElementAccessible::rect() const
{
    if (!m_browser)
        return {};
    QTextCursor cursor(m_browser->document());
    cursor.setPosition(m_span.start);
    QRect area = m_browser->cursorRect(cursor);
    cursor.setPosition(m_span.end);
    // Joins the carets at both ends. A link that wraps from x 200 on one line to x 40 on the next
    // gets a box from 40 to 200 over both lines.
    area |= m_browser->cursorRect(cursor);
    return QRect(m_browser->viewport()->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State HelpElementAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    if (m_span.role == QAccessible::Link) {
        state.focusable = true;
        state.linked = true;
    }
    if (m_browser) {
        // Taken in global coordinates because rect() answers in them; otherwise the two could not
        // be compared.
        const QRect visible(m_browser->viewport()->mapToGlobal(QPoint(0, 0)),
                            m_browser->viewport()->size());
        state.invisible = !m_browser->isVisible();
        state.offscreen = !visible.intersects(rect());
    }
    return state;
}

void *HelpElementAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Headings get null here, which tells the caller that they have no actions.
    if (type == QAccessible::ActionInterface && m_span.role == QAccessible::Link)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList HelpElementAccessible::actionNames() const
{
    return m_span.role == QAccessible::Link ? QStringList{pressAction(), setFocusAction()}
                                            : QStringList();
}

void HelpElementAccessible::doAction(const QString &actionName)
{
    if (!m_browser || m_span.role != QAccessible::Link)
        return;
    if (actionName == pressAction()) {
        // Followed as a click on it is.
        emit m_browser->anchorClicked(QUrl(m_span.href));
    } else if (actionName == setFocusAction()) {
        // Where Tab would put the focus: the link selected in the text.
        QTextCursor cursor(m_browser->document());
        // The anchor goes to the link's start and the caret to its end, which selects the whole
        // link.
        cursor.setPosition(m_span.start);
        cursor.setPosition(m_span.end, QTextCursor::KeepAnchor);
        m_browser->setTextCursor(cursor);
        m_browser->setFocus(Qt::OtherFocusReason);
    }
}

QStringList HelpElementAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
