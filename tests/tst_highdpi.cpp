// The main window on a 192 dpi screen (scale factor 2) against the same
// window at 96 dpi, laid out by a copy of this program run at scale 1.
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/Band.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QWindow>
#include <QtTest>

namespace {

// Shared by both sides: initTestCase() passes it to the copy, and main() looks for it as the first
// argument.
const char reportArgument[] = "--layout-report";

// Whether the widget's text runs past its rectangle, as it is drawn.
bool clipped(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QRectF room = label->contentsRect();
        // Measured with the label's own alignment and wrapped at its width, so a long text shows
        // up as too much height. The half pixel allowed below absorbs rounding.
        const QRectF needed =
            QFontMetricsF(label->font())
                .boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        return needed.width() > room.width() + 0.5 || needed.height() > room.height() + 0.5;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QString text = button->text();
        text.remove(text.indexOf(QLatin1Char('&')), 1);
        const QStyle *style = button->style();
        int room = button->width();
        // A check box loses the width of its indicator and the gap after it, other buttons a
        // margin on either side.
        if (qobject_cast<QCheckBox *>(button))
            room -= style->pixelMetric(QStyle::PM_IndicatorWidth) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        else
            room -= 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
        return QFontMetricsF(button->font()).horizontalAdvance(text) > room;
    }
    // Only labels and buttons are measured; any other control, such as a text field, is reported
    // as not clipped.
    return false;
}

// Every control of the window: its rectangle, font and whether it is clipped.
QJsonObject layoutReport()
{
    TestRig rig;
    rig.window->show();
    QJsonObject report;
    // The native window behind windowHandle() is there only once the widget has been shown.
    report["devicePixelRatio"] = rig.window->windowHandle()->devicePixelRatio();
    QJsonObject controls;
    QWidget *form = rig.form().central;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // The controls, on the form or in its bands (not the bands, nor the parts of controls).
        const bool onForm =
            widget->parentWidget() == form || qobject_cast<Band *>(widget->parentWidget());
        // The name is the key in the report, so a control without one is left out.
        if (widget->objectName().isEmpty() || qobject_cast<Band *>(widget) || !onForm)
            continue;
        // Mapped to the form, since the position of a control inside a band is relative to that
        // band.
        const QRect r(widget->mapTo(form, QPoint(0, 0)), widget->size());
        // Tells the font really in use, whereas pointSizeF() below gives the size that was asked
        // for.
        const QFontInfo font(widget->font());
        controls[widget->objectName()] = QJsonObject{
            {"rect", QJsonArray{r.x(), r.y(), r.width(), r.height()}},
            {"points", widget->font().pointSizeF()},
            {"pixels", font.pixelSize()},
            {"clipped", clipped(widget)},
        };
    }
    report["controls"] = controls;
    return report;
}

} // namespace

// Compares two layout reports, one made in this process at scale 2 and one printed as JSON by a
// copy at scale 1. The scale is fixed when the application starts, so one process cannot supply
// both.
class tst_HighDpi : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutKeepsItsProportions_data();
    void layoutKeepsItsProportions();
    void fontsKeepTheirSizes();
    void nothingMoreIsClipped();

private:
    // Both reports are filled by initTestCase() and only read by the tests. If it fails, Qt Test
    // skips them.
    QJsonObject m_atScale2;
    QJsonObject m_atScale1;
};

void tst_HighDpi::initTestCase()
{
    m_atScale2 = layoutReport();
    QCOMPARE(m_atScale2["devicePixelRatio"].toDouble(), 2.0);

    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces the 2 that main() set in this process, which the copy would otherwise inherit.
    env.insert("QT_SCALE_FACTOR", "1");
    copy.setProcessEnvironment(env);
    copy.start(QCoreApplication::applicationFilePath(), {reportArgument});
    QVERIFY(copy.waitForFinished());
    QCOMPARE(copy.exitCode(), 0);
    // Output that is not valid JSON gives an empty object, whose ratio reads as 0, so the next
    // check fails.
    m_atScale1 = QJsonDocument::fromJson(copy.readAllStandardOutput()).object();
    QCOMPARE(m_atScale1["devicePixelRatio"].toDouble(), 1.0);
    // The tests below walk the names of the scale 1 report, so a control present in only one
    // report has to be caught here.
    QCOMPARE(m_atScale2["controls"].toObject().keys(), m_atScale1["controls"].toObject().keys());
}

void tst_HighDpi::layoutKeepsItsProportions_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("days field") << "Text1";
    QTest::newRow("seconds field") << "Text4";
    QTest::newRow("dialer caption") << "Label14";
    QTest::newRow("stopwatch button") << "Command2";
    QTest::newRow("alarm text") << "Label9";
    QTest::newRow("last band line") << "Line3";
}

void tst_HighDpi::layoutKeepsItsProportions()
{
    QFETCH(QString, control);
    // Rectangles in device-independent pixels: the same numbers at both
    // scales means every control keeps its share of the window.
    const QJsonObject at2 = m_atScale2["controls"][control].toObject();
    const QJsonObject at1 = m_atScale1["controls"][control].toObject();
    // A misspelt name would give two empty objects whose missing rectangles compare equal, and the
    // row would pass for nothing.
    QVERIFY(!at1.isEmpty());
    QCOMPARE(at2["rect"], at1["rect"]);
}

void tst_HighDpi::fontsKeepTheirSizes()
{
    const QJsonObject at2 = m_atScale2["controls"].toObject();
    const QJsonObject at1 = m_atScale1["controls"].toObject();
    for (const QString &name : at1.keys()) {
        QCOMPARE(at2[name]["points"], at1[name]["points"]);
        QVERIFY2(at2[name]["pixels"] == at1[name]["pixels"], qPrintable(name));
    }
    // Fixed sizes, in case both reports are wrong in the same way. At 96 dpi, 13.5 points are 13.5
    // * 96 / 72 = 18 pixels and 8.25 points are 11.
    QCOMPARE(at2["Label5"]["points"].toDouble(), 13.5);
    QCOMPARE(at2["Command10"]["points"].toDouble(), 8.25);
}

void tst_HighDpi::nothingMoreIsClipped()
{
    const QJsonObject at2 = m_atScale2["controls"].toObject();
    const QJsonObject at1 = m_atScale1["controls"].toObject();
    QStringList newlyClipped;
    for (const QString &name : at1.keys()) {
        // Text already clipped at scale 1 is let through; only clipping that the higher scale adds
        // counts.
        if (at2[name]["clipped"].toBool() && !at1[name]["clipped"].toBool())
            newlyClipped.append(name);
    }
    QCOMPARE(newlyClipped, QStringList());
}

int main(int argc, char *argv[])
{
    // In the copy this is true, and main() returns after printing, so the copy never runs the
    // tests or starts another copy.
    const bool report = argc > 1 && qstrcmp(argv[1], reportArgument) == 0;
    // Before the application exists, or Qt never sees it.
    if (!report)
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QLocale::setDefault(TestSuite::testLocale());
    if (report) {
        // The temporary stream flushes as it is destroyed. Nothing else may be printed here, since
        // the parent parses all of the output.
        QTextStream(stdout) << QJsonDocument(layoutReport()).toJson();
        return 0;
    }
    tst_HighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
