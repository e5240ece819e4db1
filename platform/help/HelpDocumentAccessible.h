/*
 * The help viewer as a screen reader sees it: a document, named by the
 * window's title, whose text can be read and walked through like any text,
 * with its headings and links as children in the order they come in the text
 * (HelpElementAccessible), before the viewer's own parts such as its scroll
 * bars. The toolkit's own view of a text browser is one static label holding
 * the whole text, which tells a screen reader nothing of its structure.
 *
 * The children follow the text: they are made afresh when it changes.
 */
#pragma once

#include "platform/help/HelpElementAccessible.h"

#include <QAccessibleWidget>

QT_BEGIN_NAMESPACE
class QTextBrowser;
QT_END_NAMESPACE

class HelpDocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit HelpDocumentAccessible(QTextBrowser *browser);
    ~HelpDocumentAccessible() override;

    // Installs, once, the factory that gives the help viewer's browser this interface.
    static void installFactory();

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QTextBrowser *browser() const;
    void dropElements() const;
    const QList<QAccessible::Id> &elements() const;

    mutable QList<QAccessible::Id> m_elements;
    mutable bool m_stale = true;
    QMetaObject::Connection m_watch;
};
