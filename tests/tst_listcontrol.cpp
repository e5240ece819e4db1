/*
 * The forms' list box on its own: lines are shown as given, a long line
 * anywhere in the list gets its horizontal scroll range although every line
 * is laid out as high as one, and selecting by index raises the selection
 * signal only when the selection changes.
 */
#include "kit/ListControl.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class tst_ListControl : public QObject
{
    Q_OBJECT

private slots:
    void longLineScrollsIntoView_data();
    void longLineScrollsIntoView();
    void selectLine();
    void newLinesClearTheSelection();
};

void tst_ListControl::longLineScrollsIntoView_data()
{
    QTest::addColumn<int>("longAt");
    QTest::newRow("no long line") << -1;
    QTest::newRow("first of many") << 0;
    QTest::newRow("in the middle") << 5000;
    QTest::newRow("last") << 9999;
}

void tst_ListControl::longLineScrollsIntoView()
{
    QFETCH(int, longAt);
    QStringList lines(10000, QStringLiteral("Amy"));
    const QString longLine = QString(60, u'W');
    if (longAt >= 0)
        lines[longAt] = longLine;
    ListControl list;
    list.resize(169, 147);
    list.setLines(lines);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();

    QScrollBar *bar = list.horizontalScrollBar();
    if (longAt < 0) {
        QCOMPARE(bar->maximum(), 0);
        return;
    }
    // The range reaches the end of the long line.
    const int lineWidth = list.fontMetrics().horizontalAdvance(longLine);
    QVERIFY2(bar->maximum() + list.viewport()->width() >= lineWidth,
             qPrintable(QStringLiteral("range %1 + %2 for a line of %3")
                            .arg(bar->maximum())
                            .arg(list.viewport()->width())
                            .arg(lineWidth)));
}

void tst_ListControl::selectLine()
{
    ListControl list;
    list.setLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy changes(&list, &ListControl::itemSelectionChanged);
    QCOMPARE(list.selectedLine(), -1);
    QCOMPARE(list.selectedText(), QString());

    list.selectLine(2);
    QCOMPARE(list.selectedLine(), 2);
    QCOMPARE(list.selectedText(), QStringLiteral("c"));
    QCOMPARE(changes.size(), 1);
    // The line already selected: nothing changes, nothing is raised.
    list.selectLine(2);
    QCOMPARE(changes.size(), 1);
    // A line that is not there selects none.
    list.selectLine(3);
    QCOMPARE(list.selectedLine(), -1);
    QCOMPARE(changes.size(), 2);
    list.selectLine(-1);
    QCOMPARE(changes.size(), 2);
}

void tst_ListControl::newLinesClearTheSelection()
{
    ListControl list;
    list.setLines({QStringLiteral("a"), QStringLiteral("b")});
    list.selectLine(1);
    list.setLines({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    QCOMPARE(list.selectedLine(), -1);
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.text(2), QStringLiteral("z"));
    QCOMPARE(list.text(3), QString());
    // Lines are never edited in place.
    QCOMPARE(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

QTEST_MAIN(tst_ListControl)
#include "tst_listcontrol.moc"
