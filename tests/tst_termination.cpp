/*
 * SIGTERM, SIGINT and SIGHUP end the program as a program end without the
 * quit question, and write nothing: in-process against the installed
 * handler, and for the real program started as a child and signalled by its
 * pid, on a session bus of the test's own, as on a desktop: idle, and in the
 * middle of a dial on a scripted modem (pressed with a real click on a
 * private X server), which it hangs up.
 */
#include "PrivateBus.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"
#include "ScriptedModem.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "app/MainForm.h"
#include "kit/ClickLabel.h"
#include "platform/qt/TerminationSignals.h"

#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Whether the process has a handler of its own for the signal (the SigCgt mask of /proc).
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return mask & (quint64(1) << (signalNumber - 1));
        }
    }
    return false;
}

// xdotool's output for the arguments, run against the given X server; nothing when it fails.
std::optional<QByteArray> xdotool(const PrivateXServer &x, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(x.environmentFor(QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// Where the main window's Dial button is, from its window's top-left corner: the form's
// own layout, below a menu bar that takes what the window has above the form.
QPoint dialButtonInWindow(int windowHeight)
{
    QMainWindow window;
    MainForm form;
    form.setupUi(&window);
    const QPoint centre = form.DialButton->mapTo(form.central, form.DialButton->rect().center());
    return {centre.x(), windowHeight - form.central->minimumHeight() + centre.y()};
}

// The signals that end the program without the question.
void addSignalRows()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP, the terminal gone") << SIGHUP;
}

void seedSavedRun(SettingsStore &store)
{
    store.write("Zantorin", "Startup", "LastAlarm", "07:30 PM");
    store.write("Zantorin", "Startup", "LastOpt", "4");
    store.write("Zantorin", "Startup", "Lastnum", "555-1234");
}

} // namespace

class tst_Termination : public TestSuite
{
    Q_OBJECT

private slots:
    void signalEndsWithoutWriting_data();
    void signalEndsWithoutWriting();
    void signalWhileTheQuestionWaits();
    void hangUpIgnoredAtStartStaysIgnored();
    void realProgramEndsOnSignal_data();
    void realProgramEndsOnSignal();
    void realProgramHangsUpWhenSignalledWhileDialing_data();
    void realProgramHangsUpWhenSignalledWhileDialing();
};

void tst_Termination::signalEndsWithoutWriting_data()
{
    addSignalRows();
}

void tst_Termination::signalEndsWithoutWriting()
{
    QFETCH(int, signalNumber);

    TestRig rig(seedSavedRun);
    const QString iniPath = rig.settings.filePath("Zantorin");
    const QByteArray before = fileContents(iniPath);
    rig.form().Label9->setText("   Alarm not set");
    rig.window->Timer1().start();

    TerminationSignals signalsSeen;
    QVERIFY(signalsSeen.isListening());
    connect(&signalsSeen, &TerminationSignals::received, rig.window.get(), &Zantorin::endProgram);
    ::raise(signalNumber);

    QTRY_VERIFY(rig.window->ended());
    QCOMPARE(rig.events.ends, 1);
    QVERIFY(!rig.window->Timer1().isActive());
    QCOMPARE(rig.dialogs.messageCount(), 0);
    QCOMPARE(fileContents(iniPath), before);
}

void tst_Termination::signalWhileTheQuestionWaits()
{
    TestRig rig(seedSavedRun);
    const QString iniPath = rig.settings.filePath("Zantorin");
    const QByteArray before = fileContents(iniPath);
    TerminationSignals signalsSeen;
    connect(&signalsSeen, &TerminationSignals::received, rig.window.get(), &Zantorin::endProgram);

    // The signal arrives while the quit question is on the screen; the box then gives way.
    rig.dialogs.messageAnswers = {IdNo};
    rig.dialogs.whileShowing = [&] {
        ::raise(SIGTERM);
        QTRY_VERIFY(rig.window->ended());
    };
    rig.form().exit->trigger();

    QCOMPARE(rig.dialogs.messageCount(), 1);
    QCOMPARE(rig.events.ends, 1);
    QCOMPARE(fileContents(iniPath), before);
}

// Started under nohup, the program is meant to outlive its terminal.
void tst_Termination::hangUpIgnoredAtStartStaysIgnored()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous = {};
    QCOMPARE(::sigaction(SIGHUP, &ignore, &previous), 0);
    {
        TestRig rig;
        TerminationSignals signalsSeen;
        connect(&signalsSeen, &TerminationSignals::received, rig.window.get(),
                &Zantorin::endProgram);
        ::raise(SIGHUP);
        QCoreApplication::processEvents();
        QVERIFY(!rig.window->ended());
        QCOMPARE(rig.events.ends, 0);
    }
    struct sigaction after = {};
    ::sigaction(SIGHUP, &previous, &after);
    QVERIFY(after.sa_handler == SIG_IGN);
}

void tst_Termination::realProgramEndsOnSignal_data()
{
    addSignalRows();
}

void tst_Termination::realProgramEndsOnSignal()
{
    QFETCH(int, signalNumber);

    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("config/Zantorin"));
    const QString iniPath = home.filePath("config/Zantorin/Zantorin.ini");
    const QByteArray saved = "[Startup]\n"
                             "LastAlarm=\"   Alarm not set\"\n"
                             "LastOpt=\"3\"\n"
                             "Lastnum=\"555-1234\"\n";
    {
        QFile ini(iniPath);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(saved);
    }

    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home.path(), bus.address()));
    program.setWorkingDirectory(home.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();

    // Signalled before its handler is in place, the program would die with nothing to show.
    QVERIFY(QTest::qWaitFor([&] { return catches(pid, signalNumber); }, 20000));
    QCOMPARE(::kill(pid_t(pid), signalNumber), 0);

    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(fileContents(iniPath), saved);
    QVERIFY(!QFile::exists(home.filePath("Phone.dat")));
}

void tst_Termination::realProgramHangsUpWhenSignalledWhileDialing_data()
{
    addSignalRows();
}

void tst_Termination::realProgramHangsUpWhenSignalledWhileDialing()
{
    QFETCH(int, signalNumber);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (scripts/deps.sh test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (scripts/deps.sh test installs it)");
    PrivateXServer x;
    QVERIFY(x.start());
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    ScriptedModem modem;
    QVERIFY(modem.isReady());

    QTemporaryDir home;
    const QProcessEnvironment environment =
        x.environmentFor(programEnvironment(home.path(), bus.address()));
    IniSettingsStore store(environment.value("XDG_CONFIG_HOME"));
    seedSavedRun(store);
    store.write("Zantorin", "Ports", "COM1", modem.devicePath());
    const QString iniPath = store.filePath("Zantorin");
    const QByteArray before = fileContents(iniPath);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });
    QVERIFY(QTest::qWaitFor([&] { return catches(pid, signalNumber) && x.shownWindow(); }, 20000));

    const QString window = QString::number(*x.shownWindow());
    const std::optional<QByteArray> geometry = xdotool(x, {"getwindowgeometry", "--shell", window});
    QVERIFY(geometry);
    int height = 0;
    for (const QByteArray &line : geometry->split('\n')) {
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    QCOMPARE_GT(height, 0);

    // The signal comes while the program waits for the modem's answer.
    bool signalled = false;
    modem.whenReceived(";\r", {}, [&] { signalled = ::kill(pid_t(pid), signalNumber) == 0; });
    const QPoint dial = dialButtonInWindow(height);
    QVERIFY(xdotool(x, {"mousemove", "--window", window, QString::number(dial.x()),
                        QString::number(dial.y()), "click", "1"}));

    QVERIFY2(QTest::qWaitFor([&] { return signalled; }, 20000),
             "the click on Dial sent no dial command");
    QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(modem.received(), QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(fileContents(iniPath), before);
    QVERIFY(!QFile::exists(home.filePath("Phone.dat")));
}

QTEST_MAIN(tst_Termination)
#include "tst_termination.moc"
