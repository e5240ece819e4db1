/*
 * Started without a display, the program says in one line that it needs a
 * graphical session and exits with status 1, instead of the toolkit's abort;
 * likewise when the display it names does not answer (a stale X display, a
 * Wayland socket that is gone) or the platform it names is not installed.
 */
#include "ProgramEnvironment.h"
#include "TableRow.h"

#include "app/GraphicalSession.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Probes that answer from lists: the X displays and Wayland sockets that run, the platforms
// that are installed.
GraphicalSession::Probes probesOf(const QStringList &xDisplays, const QStringList &sockets,
                                  const QStringList &platforms)
{
    // The lists are captured by value, so the probes stay usable after the caller's temporaries,
    // such as {":0"}, are gone. The socket probe ignores its second argument and judges by the
    // socket's name alone.
    return {[xDisplays](const QString &display) { return xDisplays.contains(display); },
            [sockets](const QString &name, const QString &, QString *why) {
                *why = QStringLiteral("Connection refused");
                // The reason is written before the answer is known, so a socket that answers also
                // leaves "Connection refused" behind. The rows with wayland-0 thus show that a
                // reason is not reported when the probe succeeds.
                return sockets.contains(name);
            },
            [platforms] { return platforms; }};
}

} // namespace

// Three levels are tested: the rule on plain strings, then reachability through fake probes, then
// the built program as a child process. The first two need no display server, and the last checks
// the exit status and what is really printed.
class tst_GraphicalSession : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void programWithoutADisplaySaysSoInOneLine();
    void reachability_data();
    void reachability();
    void optionsNameThePlatformAndDisplay();
    void programThatCannotReachItsDisplaySaysSoInOneLine_data();
    void programThatCannotReachItsDisplaySaysSoInOneLine();
};

void tst_GraphicalSession::rule_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("refused");

    tableRow("nothing set", "", "", "", true);
    tableRow("X display", "", ":0", "", false);
    tableRow("Wayland display", "", "", "wayland-0", false);
    // Naming xcb does not stand in for a display: platform "xcb" with DISPLAY empty is refused
    // just as "nothing set" is.
    tableRow("xcb named, no display", "xcb", "", "", true);
    tableRow("fallback list, no display", "wayland;xcb", "", "", true);
    tableRow("xcb with options and a display", "xcb:nograb", ":1", "", false);
    tableRow("offscreen needs none", "offscreen", "", "", false);
    // One entry other than xcb and wayland is enough to let the list through. "wayland;xcb" above
    // is refused with the same empty displays, while "xcb;vnc" is not.
    tableRow("list naming another platform", "xcb;vnc", "", "", false);
}

void tst_GraphicalSession::rule()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, refused);
    // The answer is the message itself, and an empty string means that nothing is missing. So
    // "refused" is compared with whether there is a line at all, and the wording is left to the
    // program test below.
    const QString line = GraphicalSession::missing(platform, display, wayland);
    QCOMPARE(!line.isEmpty(), refused);
    QVERIFY(!line.contains(u'\n'));
}

void tst_GraphicalSession::programWithoutADisplaySaysSoInOneLine()
{
    // The directory is removed when this object goes out of scope, so it is declared before the
    // process that uses it and outlives it.
    const QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    program.setProcessEnvironment(displaylessEnvironment(home.path()));
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    // This fails both when the program cannot be started and when it is still running after 10
    // seconds, as it would be if it had opened its window and waited for input.
    QVERIFY2(program.waitForFinished(10000), qPrintable(program.errorString()));
    // Checked ahead of the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.contains("needs a graphical session"), error.constData());
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void tst_GraphicalSession::reachability_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("line"); // what the line holds; empty when there is none

    const QString runs = ":0";
    tableRow("X display that runs", "", runs, "", "");
    // The expected text is only a part of the line. reachability() looks for it anywhere after the
    // "zantorin: " prefix.
    tableRow("stale X display", "", ":399", "", "cannot reach the X display \":399\" (DISPLAY)");
    tableRow("Wayland socket that listens", "", "", "wayland-0", "");
    tableRow(
        "Wayland socket gone", "", "", "wayland-9",
        "cannot reach the Wayland display \"wayland-9\" (WAYLAND_DISPLAY): Connection refused");
    tableRow("either will do", "", ":399", "wayland-0", "");
    tableRow("neither answers", "", ":399", "wayland-9",
             "neither the X display \":399\" (DISPLAY) nor");
    // With xcb named, the dead socket wayland-9 does not matter, and the next row is the reverse:
    // a live wayland-0 does not help when X is stale.
    tableRow("xcb named, X runs", "xcb", runs, "wayland-9", "");
    tableRow("xcb named, only Wayland runs", "xcb", ":399", "wayland-0",
             "cannot reach the X display");
    tableRow("fallback list, the second answers", "wayland;xcb", runs, "wayland-9", "");
    tableRow("platform not installed", "nonexistent", runs, "",
             "no display platform \"nonexistent\" is installed; installed are: offscreen, "
             "wayland, xcb.");
    // The escape character comes out as the four visible characters \x1b and the J in lower case,
    // so the name cannot send a control sequence to the terminal that shows the line.
    tableRow("control characters in its name", "a\x1b[2Jb", runs, "",
             "no display platform \"a\\x1b[2jb\"");
    tableRow("another installed platform needs no display", "offscreen", ":399", "", "");
}

void tst_GraphicalSession::reachability()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, line);
    const GraphicalSession::Request request{platform, display, false, wayland, "/run/user/1"};
    const QStringList installed{"offscreen", "wayland", "xcb"};
    // Only :0 and wayland-0 answer here, so the displays :399 and wayland-9 of the rows count as
    // dead.
    const QString said =
        GraphicalSession::unreachable(request, probesOf({":0"}, {"wayland-0"}, installed));
    if (line.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.startsWith("zantorin: ") && said.contains(line), qPrintable(said));
    QVERIFY(!said.contains(u'\n'));

    // The plugins' files, looked for first, give the same answer; the keys, which cost a read
    // of every plugin, are listed only when a named platform has no such file.
    GraphicalSession::Probes byFile = probesOf({":0"}, {"wayland-0"}, installed);
    // Counts the calls of the key listing. The lambda below captures it by reference, which holds
    // because both live until the end of this method.
    int listed = 0;
    byFile.platformKeys = [&] {
        ++listed;
        return installed;
    };
    byFile.platformFile = [&](const QString &key) { return installed.contains(key); };
    QCOMPARE(GraphicalSession::unreachable(request, byFile), said);
    // Works out from the row whether each named platform has a file, with options cut off at the
    // colon. "wayland;xcb" gives true and no listing, "nonexistent" gives false and one. An empty
    // platform has no entries, so it stays true.
    bool allFound = true;
    for (const QString &entry : platform.split(u';', Qt::SkipEmptyParts))
        allFound = allFound && installed.contains(entry.section(u':', 0, 0));
    QCOMPARE(listed, allFound ? 0 : 1);
}

void tst_GraphicalSession::optionsNameThePlatformAndDisplay()
{
    // The environment gets values that differ from the options, so the checks can tell which
    // source won. The "vnc" after "--" must not be taken as an option, or it would replace
    // "wayland".
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":5");
    const GraphicalSession::Request request = GraphicalSession::requested(
        {"zantorin", "--platform", "wayland", "-display", ":7", "--", "-platform", "vnc"});
    // Unset before the checks, because a failing QCOMPARE leaves the method at once and the values
    // would leak into the tests that follow.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    QCOMPARE(request.platform, QStringLiteral("wayland"));
    QCOMPARE(request.display, QStringLiteral(":7"));
    QVERIFY(request.displayFromOption);
}

void tst_GraphicalSession::programThatCannotReachItsDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("said");

    // A display number no X server of this machine holds.
    int free = 399;
    // A running X server keeps a socket of this name. If X399 exists, 400 is tried next, and so on
    // until a number has none.
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    const QString stale = QStringLiteral(":%1").arg(free);
    QTest::newRow("stale X display")
        << QStringList() << stale << QByteArray("cannot reach the X display");
    // The display is stale here too, yet the platform is what must be reported.
    QTest::newRow("-platform nonexistent")
        << QStringList{"-platform", "nonexistent"} << stale
        << QByteArray("no display platform \"nonexistent\" is installed");
}

void tst_GraphicalSession::programThatCannotReachItsDisplaySaysSoInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QByteArray, said);
    const QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = displaylessEnvironment(home.path());
    // Puts back just the one variable under test, so the program has a display name to try and no
    // other one to fall back on.
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZANTORIN_PROGRAM), arguments);
    QVERIFY2(program.waitForFinished(10000), qPrintable(program.errorString()));
    // Ended by itself: no abort, no core.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.startsWith("zantorin: ") && error.contains(said), error.constData());
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// Runs on QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(tst_GraphicalSession)
#include "tst_graphicalsession.moc"
