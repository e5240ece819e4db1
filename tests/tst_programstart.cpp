/*
 * The real program started on a private X server (Xvfb) with its settings
 * file in a temporary directory. Whatever the file is, the main window must
 * be mapped within a second, and the first clock tick must put its caption
 * on it. Seeing a viewable top-level window on a server that has no other client
 * is what "shown" means here; the program needs no help from the test for it.
 * Once shown, it has loaded none of the libraries that only a beep, a dial or
 * a Wayland title needs.
 */
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"
#include "Sanitizers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Settings { Fifo, LinkToDevZero, HugeValues };

} // namespace

class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shownWhateverTheSettingsFile_data();
    void shownWhateverTheSettingsFile();

    void loadsNothingBeforeItsFirstUse();

private:
    void startProgram(QProcess &program, const QTemporaryDir &home);

    PrivateXServer m_x;
};

void tst_ProgramStart::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (scripts/deps.sh test installs it)");
    QVERIFY(m_x.start());
}

// Starts the program on the private server, with its home (and settings) in home.
void tst_ProgramStart::startProgram(QProcess &program, const QTemporaryDir &home)
{
    // No session bus: each start is its own window, and meets no other test's.
    program.setProcessEnvironment(m_x.environmentFor(programEnvironment(home.path())));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A program that reads without end fails fast here instead of taking the machine's memory.
    // (AddressSanitizer reserves far more address space than that, and needs no such limit.)
    program.setChildProcessModifier([] {
        if (!addressSanitizer) {
            const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
            setrlimit(RLIMIT_AS, &limit);
        }
    });
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
}

void tst_ProgramStart::shownWhateverTheSettingsFile_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("FIFO") << Settings::Fifo;
    QTest::newRow("link to /dev/zero") << Settings::LinkToDevZero;
    QTest::newRow("16 MiB alarm text with the alarm caption") << Settings::HugeValues;
}

void tst_ProgramStart::shownWhateverTheSettingsFile()
{
    QFETCH(Settings, settings);

    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config/Zantorin")));
    const QString ini = home.filePath(QStringLiteral("config/Zantorin/Zantorin.ini"));
    switch (settings) {
    case Settings::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0644), 0);
        break;
    case Settings::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
        break;
    case Settings::HugeValues: {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Startup]\nLastOpt=4\nLastnum=555\nLastAlarm=");
        file.write(QByteArray(16 * 1024 * 1024, 'x'));
        file.write("\n");
        break;
    }
    }

    QProcess program;
    startProgram(program, home);
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });

    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool shown = QTest::qWaitFor([&] { return m_x.shownWindowTitle().has_value(); }, 1000);
    QVERIFY2(shown,
             qPrintable(QStringLiteral("no window after %1 ms; program %2")
                            .arg(sinceStart.elapsed())
                            .arg(program.state() == QProcess::Running ? "running" : "ended")));

    // The first tick (within a second) writes the caption of the default option, the present
    // time, since the file was not read; and the program goes on.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_x.shownWindowTitle().value_or("").startsWith("Time : "); }, 3000));
    QCOMPARE(program.state(), QProcess::Running);
}

// What only a beep or a Wayland title needs is loaded when it is first needed.
void tst_ProgramStart::loadsNothingBeforeItsFirstUse()
{
    QTemporaryDir home;
    QProcess program;
    startProgram(program, home);
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_x.shownWindowTitle().value_or("").startsWith("Time : "); }, 3000));

    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Widgets"));
    for (const char *later : {"libcanberra", "libvorbis", "libwayland-client",
                              "zantorin-phonenumber", "libphonenumber", "libprotobuf"})
        QVERIFY2(!mapped.contains(later), later);
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"
