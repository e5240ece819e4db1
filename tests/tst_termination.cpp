/*
 * SIGTERM and SIGINT end the program as a program end without the quit
 * question, and write nothing: in-process against the installed handler,
 * and for the real program started as a child and signalled by its pid, on
 * a session bus of the test's own, as on a desktop.
 */
#include "LeftoverWindows.h"
#include "PrivateBus.h"
#include "ProgramEnvironment.h"
#include "TestRig.h"

#include "shell/ClickLabel.h"
#include "shell/platform/TerminationSignals.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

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

void seedSavedRun(SettingsStore &store)
{
    store.write("Zantorin", "Startup", "LastAlarm", "07:30 PM");
    store.write("Zantorin", "Startup", "LastOpt", "4");
    store.write("Zantorin", "Startup", "Lastnum", "555-1234");
}

} // namespace

class tst_Termination : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QTRY_COMPARE(visibleTopLevelWindows(), QStringList()); }
    void signalEndsWithoutWriting_data();
    void signalEndsWithoutWriting();
    void signalWhileTheQuestionWaits();
    void realProgramEndsOnSignal_data();
    void realProgramEndsOnSignal();
};

void tst_Termination::signalEndsWithoutWriting_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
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

void tst_Termination::realProgramEndsOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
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

QTEST_MAIN(tst_Termination)
#include "tst_termination.moc"
