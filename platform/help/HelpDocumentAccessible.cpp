/*
 * Shows a text browser to assistive tools as a document whose headings and links are children
 * placed ahead of the widget's own. A change of the text only sets a flag; the next call that
 * needs the children scans the document again and swaps the registered elements, so child(),
 * childCount() and indexOfChild() go through elements() and agree on one numbering. The text calls
 * read the live document and the browser's cursor, and their offsets are document positions.
 */
#include "platform/help/HelpDocumentAccessible.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

QAccessibleInterface *helpDocumentFactory(const QString &className, QObject *object)
{
    // The name test is what makes the cast hold, since HelpBrowser derives from QTextBrowser. Null
    // leaves the object to Qt's other factories.
    if (className == QLatin1String("HelpBrowser") && object && object->isWidgetType())
        return new HelpDocumentAccessible(static_cast<QTextBrowser *>(object));
    return nullptr;
}

// The headings and links of the text, in order; a link made of several runs is one.
QList<HelpElementAccessible::Span> spansOf(const QTextDocument *document)
{
    QList<HelpElementAccessible::Span> spans;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block's length counts its separator, so one is taken off: "Intro" at position 10 has
        // length 6 and ends at 15. The heading goes in before the links inside it.
        if (const int level = block.blockFormat().headingLevel(); level > 0)
            spans.append({QAccessible::Heading, block.text(), block.position(),
                          block.position() + block.length() - 1, QString(), level});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty())
                continue;
            const int end = fragment.position() + fragment.length();
            // Bold text inside a link splits it into runs, say 20 to 24 and 24 to 28, which join
            // into 20 to 28. Two links to one target with plain text or a block end between them
            // do not touch, so they stay apart.
            if (!spans.isEmpty() && spans.last().role == QAccessible::Link &&
                spans.last().href == href && spans.last().end == fragment.position()) {
                spans.last().text += fragment.text();
                spans.last().end = end;
            } else {
                spans.append({QAccessible::Link, fragment.text(), fragment.position(), end, href});
            }
        }
    }
    return spans;
}

} // namespace

HelpDocumentAccessible::HelpDocumentAccessible(QTextBrowser *browser)
    : QAccessibleWidget(browser, QAccessible::Document)
{
    // Only marks the elements as out of date; rebuilding here would repeat the scan at each edit,
    // even if nobody asks for the children.
    m_watch = QObject::connect(browser->document(), &QTextDocument::contentsChanged, browser,
                               [this] { m_stale = true; });
}

HelpDocumentAccessible::~HelpDocumentAccessible()
{
    // The lambda holds this, and the browser can outlive this object, so the connection must not.
    QObject::disconnect(m_watch);
    dropElements();
}

void HelpDocumentAccessible::installFactory()
{
    // installFactory() returns nothing, so the comma expression supplies the value; the
    // initialiser runs on the first call only, however many browsers are built.
    static const bool installed = (QAccessible::installFactory(helpDocumentFactory), true);
    Q_UNUSED(installed);
}

QTextBrowser *HelpDocumentAccessible::browser() const
{
    return static_cast<QTextBrowser *>(widget());
}

void HelpDocumentAccessible::dropElements() const
{
    // Registered interfaces belong to Qt's cache, so they are deleted there by id. Clearing the
    // list afterwards keeps dead ids from being used again.
    for (const QAccessible::Id id : std::as_const(m_elements))
        QAccessible::deleteAccessibleInterface(id);
    m_elements.clear();
}

const QList<QAccessible::Id> &HelpDocumentAccessible::elements() const
{
    // Set from the start, so the first call builds the list. A rebuild deletes the earlier
    // elements, so pointers to them must not be kept across a text change.
    if (m_stale) {
        m_stale = false;
        dropElements();
        for (const HelpElementAccessible::Span &span : spansOf(browser()->document()))
            m_elements.append(QAccessible::registerAccessibleInterface(
                new HelpElementAccessible(browser(), span)));
    }
    return m_elements;
}

QAccessibleInterface *HelpDocumentAccessible::child(int index) const
{
    const QList<QAccessible::Id> &ids = elements();
    if (index >= 0 && index < ids.size())
        return QAccessible::accessibleInterface(ids.at(index));
    // With three elements, indexes 0 to 2 are theirs and 3 becomes the widget's child 0.
    return QAccessibleWidget::child(index - int(ids.size()));
}

int HelpDocumentAccessible::childCount() const
{
    return int(elements().size()) + QAccessibleWidget::childCount();
}

int HelpDocumentAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QList<QAccessible::Id> &ids = elements();
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    if (const qsizetype at = ids.indexOf(id); at >= 0)
        return int(at);
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    // Not found has to stay -1: shifted by three elements it would come out as 2, a real child.
    return widgetIndex < 0 ? -1 : widgetIndex + int(ids.size());
}

QAccessible::State HelpDocumentAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void *HelpDocumentAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base, so the cast moves the pointer to that part of the
    // object; void * would lose the difference.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void HelpDocumentAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = browser()->textCursor();
    // The only selection is number 0; without it, or for another number, the range is empty at 0.
    if (selectionIndex != 0 || !cursor.hasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int HelpDocumentAccessible::selectionCount() const
{
    return browser()->textCursor().hasSelection() ? 1 : 0;
}

void HelpDocumentAccessible::addSelection(int startOffset, int endOffset)
{
    // Replaces the present selection, as the browser's cursor holds just one.
    setSelection(0, startOffset, endOffset);
}

void HelpDocumentAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() gives a copy, so the change takes effect only through setTextCursor().
    QTextCursor cursor = browser()->textCursor();
    cursor.clearSelection();
    browser()->setTextCursor(cursor);
}

void HelpDocumentAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // Offsets are clamped: in a text of 3 characters, 9 becomes 3. The first move sets the anchor
    // and the second the caret, so an end before the start selects backwards.
    const int last = characterCount();
    QTextCursor cursor(browser()->document());
    cursor.setPosition(qBound(0, startOffset, last));
    cursor.setPosition(qBound(0, endOffset, last), QTextCursor::KeepAnchor);
    browser()->setTextCursor(cursor);
}

int HelpDocumentAccessible::cursorPosition() const
{
    return browser()->textCursor().position();
}

void HelpDocumentAccessible::setCursorPosition(int position)
{
    QTextCursor cursor(browser()->document());
    cursor.setPosition(qBound(0, position, characterCount()));
    browser()->setTextCursor(cursor);
}

QString HelpDocumentAccessible::text(QAccessible::Text t) const
{
    // Declaring text(int, int) in this class would hide the inherited overload, so it is restated.
    return QAccessibleWidget::text(t);
}

QString HelpDocumentAccessible::text(int startOffset, int endOffset) const
{
    // One character for each position, block ends included (as line breaks).
    return browser()->document()->toPlainText().mid(startOffset, endOffset - startOffset);
}

int HelpDocumentAccessible::characterCount() const
{
    // Qt counts the final block separator too; without the subtraction an empty document would
    // report one character.
    return browser()->document()->characterCount() - 1;
}

QRect HelpDocumentAccessible::characterRect(int offset) const
{
    QTextCursor cursor(browser()->document());
    cursor.setPosition(qBound(0, offset, characterCount()));
    const QRect at = browser()->cursorRect(cursor);
    // The caret's rectangle gives place and height but not the character's width, which is
    // measured apart. At the end of the text there is no character, and the width is 1.
    const QString character = text(offset, offset + 1);
    const int width =
        character.isEmpty() ? 1 : browser()->fontMetrics().horizontalAdvance(character);
    return QRect(browser()->viewport()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
}

int HelpDocumentAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inView = browser()->viewport()->mapFromGlobal(point);
    // cursorForPosition() settles for the nearest position, so a point outside the view has to be
    // turned away first.
    if (!browser()->viewport()->rect().contains(inView))
        return -1;
    return browser()->cursorForPosition(inView).position();
}

void HelpDocumentAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is shown first and the start last, so the start wins when the range is taller than
    // the view. The caret is left at the start, with nothing selected.
    QTextCursor cursor(browser()->document());
    cursor.setPosition(qBound(0, endIndex, characterCount()));
    browser()->setTextCursor(cursor);
    browser()->ensureCursorVisible();
    cursor.setPosition(qBound(0, startIndex, characterCount()));
    browser()->setTextCursor(cursor);
    browser()->ensureCursorVisible();
}

QString HelpDocumentAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    // Looks for the run that holds the offset; one from 4 to 9 covers 4 to 8. A block end or an
    // empty block has no run, so both bounds stay at the offset and the result is empty.
    const QTextBlock block = browser()->document()->findBlock(offset);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (offset < fragment.position() || offset >= fragment.position() + fragment.length())
            continue;
        *startOffset = fragment.position();
        *endOffset = fragment.position() + fragment.length();
        const QFont font = fragment.charFormat().font();
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
            .arg(font.family())
            .arg(font.pointSizeF())
            .arg(int(font.weight()));
    }
    return {};
}
