/*
 * One heading or one link of the help text, as a screen reader sees it: a
 * child of the help document (HelpDocumentAccessible) with the text it spans.
 * A link can be pressed, which follows it as a click does.
 */
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QTextBrowser;
QT_END_NAMESPACE

class HelpElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    struct Span
    {
        QAccessible::Role role; // Heading or Link
        QString text;
        int start;
        int end;
        QString href;  // links only
        int level = 0; // headings only
    };

    HelpElementAccessible(QTextBrowser *browser, const Span &span);

    const Span &span() const { return m_span; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_span.role; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPointer<QTextBrowser> m_browser;
    const Span m_span;
};
