/*
 * The windows in a dark theme. The form fixes the backgrounds of its bands,
 * captions and displays; it must then fix the text on them as well, or the
 * theme's light text lands on white and light blue. Every visible control of
 * every window, under a dark palette, must show its text at a contrast of at
 * least 4.5:1 against the background it is painted on: as the resolved palette
 * says, and, for the labels on fixed colours, as the pixels say. The light
 * theme keeps the colours the forms were drawn in.
 */
#include "ProgramWindows.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ColourContrast.h"
#include "kit/FixedColours.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr double leastContrast = 4.5;

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(238, 238, 238);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
        dark.setColor(group, QPalette::ToolTipBase, base);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
        dark.setColor(group, QPalette::Link, QColor(120, 170, 255));
        dark.setColor(group, QPalette::Light, QColor(90, 90, 90));
        dark.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(25, 25, 25));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    return dark;
}

// What the widget is painted on: its own fill, else the first ancestor that fills.
QColor paintedBackground(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return {};
}

struct Pair
{
    QColor text;
    QColor background;
};

// The text colour of a control and the background it is drawn on, from its palette; empty
// for widgets that show no text of their own (lines, viewports, scroll bars, containers).
std::optional<Pair> textPair(const QWidget *widget)
{
    const QPalette &p = widget->palette();
    if (qobject_cast<const QLineEdit *>(widget) ||
        qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTextEdit *>(widget))
        return Pair{p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton *>(widget))
        return Pair{p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    if (qobject_cast<const QLabel *>(widget) || qobject_cast<const QCheckBox *>(widget) ||
        qobject_cast<const QMenuBar *>(widget))
        return Pair{p.color(widget->foregroundRole()), paintedBackground(widget)};
    return std::nullopt;
}

QString describe(const QWidget *widget, const Pair &pair)
{
    return QStringLiteral("%1 %2: %3 on %4, %5:1")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             pair.text.name(), pair.background.name())
        .arg(ColourContrast::ratio(pair.text, pair.background), 0, 'f', 2);
}

// Every visible control of the window whose text reads at less than the least contrast.
QStringList unreadable(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (const QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        const auto pair = textPair(widget);
        if (pair && ColourContrast::ratio(pair->text, pair->background) < leastContrast)
            found << describe(widget, *pair);
    }
    return found;
}

// The colour of the label's fill and the colour, among its pixels, that differs most from it.
Pair paintedPair(QLabel *label)
{
    const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the frame, if the label has one.
    const QColor background = shot.pixelColor(label->frameWidth() + 1, label->frameWidth() + 1);
    QColor farthest = background;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (ColourContrast::ratio(pixel, background) >
                ColourContrast::ratio(farthest, background))
                farthest = pixel;
        }
    }
    return {farthest, background};
}

} // namespace

class tst_DarkTheme : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyControlReads_data();
    void everyControlReads();
    void fixedColoursAsPainted_data();
    void fixedColoursAsPainted();
    void themeSwitchedWhileRunning();
    void lightThemeKeepsTheDrawnColours_data();
    void lightThemeKeepsTheDrawnColours();

private:
    QPalette m_light;
};

void tst_DarkTheme::initTestCase()
{
    TestSuite::initTestCase();
    m_light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    QVERIFY(FixedColours::isDarkTheme(QApplication::palette()));
}

void tst_DarkTheme::cleanupTestCase()
{
    QApplication::setPalette(m_light);
}

void tst_DarkTheme::cleanup()
{
    QApplication::setPalette(darkPalette());
    TestSuite::cleanup();
}

void tst_DarkTheme::everyControlReads_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : ProgramWindows::names())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_DarkTheme::everyControlReads()
{
    QFETCH(QString, window);
    TestRig rig;
    QStringList found;
    bool checked = false;
    ProgramWindows::withWindow(rig, window, [&](QWidget *shown) {
        checked = true;
        found = unreadable(shown);
    });
    QVERIFY(checked);
    QCOMPARE(found, QStringList());
}

void tst_DarkTheme::fixedColoursAsPainted_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::newRow("heading on teal") << "main window"
                                     << "Label6";
    QTest::newRow("caption on teal") << "main window"
                                     << "Label7";
    QTest::newRow("stopwatch time on white") << "main window"
                                             << "Label2";
    QTest::newRow("lap time on white") << "main window"
                                       << "Label10";
    QTest::newRow("alarm time on white") << "main window"
                                         << "Label9";
    QTest::newRow("boxed clock label") << "main window"
                                       << "Label3";
    QTest::newRow("Name on light blue") << "phone list"
                                        << "Label1";
    QTest::newRow("Phone Number on light blue") << "phone list"
                                                << "Label2";
}

void tst_DarkTheme::fixedColoursAsPainted()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    TestRig rig;
    std::optional<Pair> painted;
    ProgramWindows::withWindow(rig, window, [&](QWidget *shown) {
        if (auto *found = shown->findChild<QLabel *>(label))
            painted = paintedPair(found);
    });
    QVERIFY(painted);
    const double contrast = ColourContrast::ratio(painted->text, painted->background);
    QVERIFY2(contrast >= leastContrast,
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(painted->text.name(), painted->background.name())
                            .arg(contrast, 0, 'f', 2)));
}

void tst_DarkTheme::themeSwitchedWhileRunning()
{
    QApplication::setPalette(m_light);
    TestRig rig;
    rig.window->show();
    MainForm &f = rig.form();
    const QColor lightText = m_light.color(QPalette::WindowText);
    QCOMPARE(f.Label6->palette().color(QPalette::WindowText), lightText);

    // Only the colours the form fixes are followed here: the toolkit's own widgets take
    // a palette set by hand only when they are created.
    QApplication::setPalette(darkPalette());
    QCOMPARE(f.Label6->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(f.Label2->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(f.Label3->palette().color(QPalette::Window), darkPalette().color(QPalette::Window));

    QApplication::setPalette(m_light);
    QCOMPARE(f.Label6->palette().color(QPalette::WindowText), lightText);
    QCOMPARE(f.Label3->palette().color(QPalette::Window), m_light.color(QPalette::Window));
    rig.window->hide();
}

void tst_DarkTheme::lightThemeKeepsTheDrawnColours_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("background");
    const QColor teal(0, 128, 128);
    QTest::newRow("heading") << "Label15" << teal;
    QTest::newRow("caption") << "Label14" << teal;
    QTest::newRow("display") << "Label9" << QColor(255, 255, 255);
    QTest::newRow("boxed") << "Label12" << QColor();
}

// Started in the light theme, every pair is the theme's text on the form's colour, as before.
void tst_DarkTheme::lightThemeKeepsTheDrawnColours()
{
    QFETCH(QString, label);
    QFETCH(QColor, background);
    QApplication::setPalette(m_light);
    TestRig rig;
    auto *widget = rig.window->findChild<QWidget *>(label);
    QVERIFY(widget);
    QCOMPARE(widget->palette().color(QPalette::WindowText), m_light.color(QPalette::WindowText));
    QCOMPARE(paintedBackground(widget),
             background.isValid() ? background : m_light.color(QPalette::Window));
}

QTEST_MAIN(tst_DarkTheme)
#include "tst_darktheme.moc"
