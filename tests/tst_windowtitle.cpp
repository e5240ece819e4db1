/*
 * Exact window titles: a caption of any length (a hand-edited alarm text can
 * be megabytes) reaches the platform cut to a bounded length, and never with
 * half a character at the cut.
 */
#include "platform/windowing/WindowTitle.h"

#include <QWidget>
#include <QWindow>
#include <QtTest>

class tst_WindowTitle : public QObject
{
    Q_OBJECT

private slots:
    void longTitleIsCut_data();
    void longTitleIsCut();
};

void tst_WindowTitle::longTitleIsCut_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");

    const QString bound(maxWindowTitleLength, u'x');
    const QString face = QStringLiteral("\U0001F600");
    QTest::newRow("at the bound") << bound << bound;
    QTest::newRow("16 Mi characters") << QString(16 * 1024 * 1024, u'x') << bound;
    QTest::newRow("pair of surrogates across the cut")
        << bound.left(maxWindowTitleLength - 1) + face << bound.left(maxWindowTitleLength - 1);
    QTest::newRow("pair of surrogates just inside")
        << bound.left(maxWindowTitleLength - 2) + face + QStringLiteral("yy")
        << bound.left(maxWindowTitleLength - 2) + face;
}

void tst_WindowTitle::longTitleIsCut()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);

    QWidget window;
    window.winId(); // a native window, so that the title reaches the platform
    setExactWindowTitle(&window, title);
    QCOMPARE(window.windowHandle()->title(), shown);
}

QTEST_MAIN(tst_WindowTitle)
#include "tst_windowtitle.moc"
