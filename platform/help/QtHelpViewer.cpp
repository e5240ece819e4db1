/*
 * Shows a Markdown help file in a single reusable window. A request first makes sure the window
 * exists, then looks through the search directories in order, loads the first match and gives its
 * headings anchors before the window is shown. When nothing can be read, an explanation takes the
 * place of the text, so the window opens either way. Link clicks are handled here rather than by
 * the browser widget.
 */
#include "platform/help/QtHelpViewer.h"

#include "platform/help/HelpBrowser.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>

namespace {

// The name a heading is linked by, as Markdown readers on the web make it:
// lower case, punctuation dropped, blanks turned into hyphens.
QString anchorFor(const QString &heading)
{
    // Step 2: Set the alarm! becomes step-2-set-the-alarm. Each blank gives its own hyphen, so
    // Clock & timer becomes clock--timer, and a heading of punctuation alone gives an empty name.
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
        else if (c.isSpace())
            anchor += u'-';
    }
    return anchor;
}

// The Markdown reader makes no anchors of its own; without them the contents links lead nowhere.
void anchorHeadings(QTextDocument *document)
{
    // Names already given out, numbered ones included, so that no two headings share one. Three
    // headings called Alarm become alarm, alarm-1 and alarm-2.
    QSet<QString> used;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const QString base = anchorFor(block.text());
        QString anchor = base;
        for (int n = 1; used.contains(anchor); ++n)
            anchor = base + u'-' + QString::number(n);
        used.insert(anchor);

        QTextCursor cursor(block);
        // The anchor is a character format, so the heading's text has to be selected for it to
        // land on; merging leaves the heading's other formatting as it was.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({anchor});
        cursor.mergeCharFormat(format);
    }
}

} // namespace

QtHelpViewer::QtHelpViewer(const QIcon &windowIcon, const QStringList &searchDirectories)
    : m_windowIcon(windowIcon)
    , m_searchDirectories(searchDirectories)
{}

QtHelpViewer::~QtHelpViewer()
{
    // The QPointer is null if the window was never made or is already gone, and deleting null does
    // nothing.
    delete m_window.data();
}

QTextBrowser *QtHelpViewer::window() const
{
    return m_window;
}

QStringList QtHelpViewer::defaultSearchDirectories()
{
    QStringList dirs{QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zantorin")};
    for (const QString &dataDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << dataDir + QStringLiteral("/zantorin");
    // Cleaned before the duplicates are removed, since two spellings of one folder only compare
    // equal once the ../ parts are resolved.
    for (QString &dir : dirs)
        dir = QDir::cleanPath(dir);
    dirs.removeDuplicates();
    return dirs;
}

void QtHelpViewer::showHelpFile(const QString &fileName)
{
    // Has to come before load(), which writes into m_window without checking it.
    QTextBrowser *window = ensureWindow();
    load(fileName);

    // Shown from a modal dialog, the viewer would be shut out by it unless tied to it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        // Asking for winId() makes the native window, without which windowHandle() would still be
        // null on the first showing.
        window->winId();
        window->windowHandle()->setTransientParent(modal->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QTextBrowser *QtHelpViewer::ensureWindow()
{
    // The QPointer turns null when the window is destroyed, so the next request builds a new one
    // instead of using a dead pointer.
    if (m_window)
        return m_window;
    m_window = new HelpBrowser;
    QTextBrowser *window = m_window;
    window->setObjectName(QStringLiteral("helpViewer"));
    window->setWindowTitle(QStringLiteral("Zantorin Help"));
    window->setWindowIcon(m_windowIcon);
    window->resize(640, 560);
    // Links within the file move to their section; links that leave it go to the
    // desktop, and the text never wanders off to another document.
    window->setOpenLinks(false);
    // The standard close keys of a viewer: Esc, and Ctrl+W with the platform's own Close.
    QList<QKeySequence> closeKeys{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Close)) {
        // Two shortcuts on the same key would be ambiguous, and Qt then does not emit activated
        // for either, so the key would no longer close the window.
        if (!closeKeys.contains(key))
            closeKeys.append(key);
    }
    for (const QKeySequence &key : std::as_const(closeKeys)) {
        auto *shortcut = new QShortcut(key, window);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
    QObject::connect(window, &QTextBrowser::anchorClicked, window, [window](const QUrl &url) {
        // A link such as #alarms has no path and scrolls. One such as other.md has a path but no
        // scheme, so it matches neither branch and does nothing, as do schemes not listed below.
        if (url.isRelative() && url.path().isEmpty()) {
            if (url.hasFragment())
                window->scrollToAnchor(url.fragment());
        } else if (url.scheme() == u"http" || url.scheme() == u"https" ||
                   url.scheme() == u"mailto") {
            QDesktopServices::openUrl(url);
        }
    });
    return window;
}

void QtHelpViewer::load(const QString &fileName)
{
    QString found;
    // The first directory that has the file wins, so the order of the list is the order of
    // preference.
    for (const QString &dir : m_searchDirectories) {
        const QString candidate = QDir(dir).filePath(fileName);
        if (QFileInfo(candidate).isFile()) {
            found = candidate;
            break;
        }
    }

    QFile file(found);
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        QString message;
        if (found.isEmpty()) {
            message = QStringLiteral("The help file %1 could not be found.\n\n"
                                     "It was looked for in these folders:\n")
                          .arg(fileName);
            for (const QString &dir : m_searchDirectories)
                message += QStringLiteral("    ") + QDir::toNativeSeparators(dir) + u'\n';
        } else {
            message = QStringLiteral("The help file %1 could not be read:\n%2")
                          .arg(QDir::toNativeSeparators(found), file.errorString());
        }
        // Plain text, so that characters in a path or an error are not taken for markup.
        m_window->setPlainText(message);
        return;
    }

    m_window->setMarkdown(QString::fromUtf8(file.readAll()));
    // Only after setMarkdown(), which replaces the document's content and the anchors with it.
    anchorHeadings(m_window->document());
    m_window->moveCursor(QTextCursor::Start);
    m_window->verticalScrollBar()->setValue(0);
}
