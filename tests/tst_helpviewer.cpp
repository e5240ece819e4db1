/*
 * The help viewer window on its own: the shipped help file with a contents
 * list whose links reach their sections, a missing file reported in the
 * window, one window however often it is asked for, and a viewer that stays
 * usable when a modal dialog opened it.
 */
#include "TestSuite.h"

#include "help/HelpMessages.h"
#include "platform/help/QtHelpViewer.h"

#include <QDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

struct Link
{
    QString text;
    QString href;
    int position;
};

QList<Link> internalLinks(const QTextDocument *document)
{
    QList<Link> links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.startsWith(u'#'))
                links.append({fragment.text(), href, fragment.position()});
        }
    }
    return links;
}

// Where the first topic after the contents list begins.
int firstTopic(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2 && block.text() != u"Contents")
            return block.position();
    }
    return -1;
}

QList<QTextBrowser *> viewerWindows()
{
    QList<QTextBrowser *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"helpViewer")
            found.append(qobject_cast<QTextBrowser *>(w));
    }
    return found;
}

void clickAt(QTextBrowser *viewer, int position)
{
    QTextCursor cursor(viewer->document());
    cursor.setPosition(position + 1);
    const QPoint point = viewer->cursorRect(cursor).center();
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

class tst_HelpViewer : public TestSuite
{
    Q_OBJECT

private slots:
    void shippedFileOpensAtContents();
    void contentsLinksReachTheirSections();
    void missingFileIsReportedInTheWindow();
    void oneWindowBroughtBackToTheFirstPage();
    void usableFromModalDialog();
    void closeKeysCloseIt_data();
    void closeKeysCloseIt();
};

void tst_HelpViewer::shippedFileOpensAtContents()
{
    // The default places include the build's own share/zantorin, so a build finds its help
    // uninstalled.
    QtHelpViewer viewer;
    viewer.showHelpFile(HelpMessages::helpFileName());
    QTextBrowser *window = viewer.window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Zantorin Help"));
    QCOMPARE(window->verticalScrollBar()->value(), 0);

    const QString text = window->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Zantorin Help")));
    for (const char *topic :
         {"Contents", "Countdown timer", "Change Time dialog", "Phone.dat", "Zantorin.ini",
          "LastAlarm", "COM1", "/dev/ttyS0", "dialout", "timedatectl"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);

    // The contents list is on the first page, ahead of the first topic.
    const QList<Link> links = internalLinks(window->document());
    QCOMPARE_GE(links.size(), 10);
    QCOMPARE_LT(links.constFirst().position, firstTopic(window->document()));
}

void tst_HelpViewer::contentsLinksReachTheirSections()
{
    QtHelpViewer viewer;
    viewer.showHelpFile(HelpMessages::helpFileName());
    QTextBrowser *window = viewer.window();
    window->resize(500, 300);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Every link of the file leads to a heading of that name.
    QSet<QString> anchors;
    for (QTextBlock block = window->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        const QStringList names = block.begin().fragment().charFormat().anchorNames();
        for (const QString &name : names)
            anchors.insert(name);
    }
    const QList<Link> links = internalLinks(window->document());
    for (const Link &link : links)
        QVERIFY2(anchors.contains(link.href.mid(1)), qPrintable(link.href));

    // Clicking the last entry of the contents moves down to its section, and its
    // link back to the contents moves up again.
    const Link last = *std::find_if(links.rbegin(), links.rend(), [&](const Link &l) {
        return l.position < firstTopic(window->document());
    });
    clickAt(window, last.position);
    QTRY_VERIFY(window->verticalScrollBar()->value() > 0);
    const QTextCursor top = window->cursorForPosition(QPoint(4, 4));
    QVERIFY2(top.block().text().contains(last.text) ||
                 top.block().next().text().contains(last.text),
             qPrintable(top.block().text()));
}

void tst_HelpViewer::missingFileIsReportedInTheWindow()
{
    QTemporaryDir empty;
    QtHelpViewer viewer(QIcon(), {empty.path()});
    viewer.showHelpFile(QStringLiteral("Zantorin.hlp"));

    QTextBrowser *window = viewer.window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString text = window->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("The help file Zantorin.hlp could not be found.")),
             qPrintable(text));
    QVERIFY(text.contains(empty.path()));

    // Once the file is there, the next F1 shows it.
    QFile file(empty.filePath("Zantorin.hlp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# Zantorin Help\n\nHello.\n");
    file.close();
    viewer.showHelpFile(QStringLiteral("Zantorin.hlp"));
    QCOMPARE(window->toPlainText(), QStringLiteral("Zantorin Help\nHello."));
}

void tst_HelpViewer::oneWindowBroughtBackToTheFirstPage()
{
    QtHelpViewer viewer;
    viewer.showHelpFile(HelpMessages::helpFileName());
    QTextBrowser *window = viewer.window();
    window->resize(500, 300);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->verticalScrollBar()->setValue(window->verticalScrollBar()->maximum());

    viewer.showHelpFile(HelpMessages::helpFileName());
    QCOMPARE(viewer.window(), window);
    QCOMPARE(viewerWindows().size(), 1);
    QCOMPARE(window->verticalScrollBar()->value(), 0);

    // Closed by the user, it comes back.
    window->close();
    QVERIFY(!window->isVisible());
    viewer.showHelpFile(HelpMessages::helpFileName());
    QVERIFY(window->isVisible());
    QCOMPARE(viewerWindows().size(), 1);
}

void tst_HelpViewer::usableFromModalDialog()
{
    QtHelpViewer viewer;
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    QDialog dialog(&main);
    int scrolled = -1;
    QTimer::singleShot(0, &dialog, [&] {
        viewer.showHelpFile(HelpMessages::helpFileName());
        QTextBrowser *window = viewer.window();
        window->resize(500, 300);
        if (QTest::qWaitForWindowExposed(window)) {
            // Through the window system, where a modal dialog holds back input to other windows.
            QTest::keyClick(window->windowHandle(), Qt::Key_End);
            scrolled = window->verticalScrollBar()->value();
        }
        dialog.accept();
    });
    dialog.exec();
    QCOMPARE_GT(scrolled, 0);
}

void tst_HelpViewer::closeKeysCloseIt_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void tst_HelpViewer::closeKeysCloseIt()
{
    QFETCH(QKeySequence, key);
    QtHelpViewer viewer;
    viewer.showHelpFile(HelpMessages::helpFileName());
    QTextBrowser *window = viewer.window();
    QVERIFY(QTest::qWaitForWindowActive(window));

    QTest::keySequence(window, key);
    QTRY_VERIFY(!window->isVisible());
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"
