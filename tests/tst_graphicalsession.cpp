/*
 * Started without a display, the program says in one line that it needs a
 * graphical session and exits with status 1, instead of the toolkit's abort.
 */
#include "app/GraphicalSession.h"

#include <QProcess>
#include <QtTest>

class tst_GraphicalSession : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void programWithoutADisplaySaysSoInOneLine();
};

void tst_GraphicalSession::rule_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("refused");

    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << true;
    QTest::newRow("X display") << ""
                               << ":0"
                               << "" << false;
    QTest::newRow("Wayland display") << ""
                                     << ""
                                     << "wayland-0" << false;
    QTest::newRow("xcb named, no display") << "xcb"
                                           << ""
                                           << "" << true;
    QTest::newRow("fallback list, no display") << "wayland;xcb"
                                               << ""
                                               << "" << true;
    QTest::newRow("xcb with options and a display") << "xcb:nograb"
                                                    << ":1"
                                                    << "" << false;
    QTest::newRow("offscreen needs none") << "offscreen"
                                          << ""
                                          << "" << false;
    QTest::newRow("list naming another platform") << "xcb;vnc"
                                                  << ""
                                                  << "" << false;
}

void tst_GraphicalSession::rule()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, refused);
    const QString line = GraphicalSession::missing(platform, display, wayland);
    QCOMPARE(!line.isEmpty(), refused);
    QVERIFY(!line.contains(u'\n'));
}

void tst_GraphicalSession::programWithoutADisplaySaysSoInOneLine()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY2(program.waitForFinished(10000), qPrintable(program.errorString()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains("needs a graphical session"), error.constData());
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(tst_GraphicalSession)
#include "tst_graphicalsession.moc"
