/*
 * Checks the colour helpers that measure contrast, tell which of two colours is lighter and pick
 * black or white text for a background. Each is called directly on rows of fixed colours, with no
 * state carried between rows. The rows for the ratio also explain the choice of text colour, since
 * the better of the two ratios wins.
 */
#include "kit/ColourContrast.h"

#include <QtTest>

class tst_ColourContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void isLighter_data();
    void isLighter();
    void blackOrWhite_data();
    void blackOrWhite();
};

void tst_ColourContrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    // The highest ratio there is: with luminances 1 and 0, (1 + 0.05) / (0 + 0.05) = 21.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0, 128, 128) << QColor(0, 128, 128) << 1.0;
    // Teal has a luminance of about 0.17, so black gives 0.22 / 0.05 = 4.40 and white 1.05 / 0.22
    // = 4.77. White wins narrowly, which is why teal takes white text further down.
    QTest::newRow("black on teal") << QColor(Qt::black) << QColor(0, 128, 128) << 4.40;
    QTest::newRow("white on teal") << QColor(Qt::white) << QColor(0, 128, 128) << 4.77;
    QTest::newRow("black on light blue") << QColor(Qt::black) << QColor(192, 192, 255) << 12.22;
    QTest::newRow("mid grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
}

void tst_ColourContrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    // The expected ratios are rounded to two decimals, hence the tolerance.
    QVERIFY2(qAbs(ColourContrast::ratio(a, b) - expected) < 0.01,
             qPrintable(QString::number(ColourContrast::ratio(a, b))));
}

void tst_ColourContrast::isLighter_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<bool>("expected");
    QTest::newRow("black text on a light window")
        << QColor(Qt::black) << QColor(239, 239, 239) << false;
    QTest::newRow("light text on a dark window")
        << QColor(238, 238, 238) << QColor(53, 53, 53) << true;
    // The comparison is strict: a colour is not lighter than itself.
    QTest::newRow("same colour") << QColor(0, 128, 128) << QColor(0, 128, 128) << false;
    // Red has the larger red channel but a luminance of only about 0.21 against 0.47, because
    // green weighs most. Comparing single channels would get this wrong.
    QTest::newRow("one channel over, still darker")
        << QColor(255, 0, 0) << QColor(128, 200, 128) << false;
    QTest::newRow("one channel over, lighter") << QColor(0, 255, 0) << QColor(128, 0, 128) << true;
    // The smallest possible difference, in the channel with the least weight, must still count and
    // not be lost to rounding.
    QTest::newRow("one step in one channel") << QColor(0, 0, 1) << QColor(Qt::black) << true;
}

// The comparison agrees with the luminances it stands for, whichever way it is reached.
void tst_ColourContrast::isLighter()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(bool, expected);
    QCOMPARE(ColourContrast::isLighter(a, b), expected);
    QCOMPARE(ColourContrast::isLighter(a, b),
             ColourContrast::relativeLuminance(a) > ColourContrast::relativeLuminance(b));
}

void tst_ColourContrast::blackOrWhite_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    // Black reaches 12.22 here, white only about 1.72.
    QTest::newRow("light blue") << QColor(192, 192, 255) << QColor(Qt::black);
    QTest::newRow("teal") << QColor(0, 128, 128) << QColor(Qt::white);
    QTest::newRow("dark grey") << QColor(53, 53, 53) << QColor(Qt::white);
}

void tst_ColourContrast::blackOrWhite()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(ColourContrast::blackOrWhiteOn(background), text);
}

// QColor needs no application object, so none is created.
QTEST_APPLESS_MAIN(tst_ColourContrast)
#include "tst_colourcontrast.moc"
