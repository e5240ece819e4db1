/*
 * The main window's life after start-up: the quit question and what each
 * answer leaves in a real INI file (all of the new values or none, even when
 * the save is killed, and a failed save told), the program end (every window
 * closes, the question comes once, nothing runs afterwards), and when
 * activation refreshes the clock labels.
 */
#include "KillTimer.h"
#include "SmallDisk.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "platform/qt/QtEventLoop.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Compared whole with the text of the box, so each character counts, the two blanks after the
// exclamation mark included.
const QString question = QStringLiteral("Quitting Zantorin!  Do you wish to save the present "
                                        "Alarm, Phone Number and Display settings?");

// Gives the raw bytes, so a comparison also catches changed quoting or key order. A file that
// cannot be opened gives the marker "<no file>", which keeps a file that was not written apart
// from an empty one.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Stands in for the phone list window: a second top-level that counts its close handler.
class OtherWindow : public QWidget
{
public:
    // Stays 0 when the window is taken down without a close event, which is what
    // endClosesEveryWindow() expects of the program end.
    int closeHandlerRuns = 0;

protected:
    // Counts first and then leaves the event to QWidget, which accepts it, so an ordinary close
    // would still succeed and differ from the program end in the count alone.
    void closeEvent(QCloseEvent *event) override
    {
        ++closeHandlerRuns;
        QWidget::closeEvent(event);
    }
};

// The two ways out ask differently: the rows of quitAnswers_data() expect MbYesNo for the close
// box and MbYesNoCancel for Exit.
enum class QuitPath { CloseBox, Exit };

// Both calls run the window's handlers, with the question in them, before they return. The callers
// can therefore check the outcome on the next line, but must have put the answers in place
// beforehand.
void quit(Zantorin &window, QuitPath path)
{
    if (path == QuitPath::CloseBox)
        window.close();
    else
        window.form().exit->trigger();
}

} // namespace

// addColumn() and QFETCH need the enum as a metatype. The macro specialises a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QuitPath)

class tst_ProgramLife : public TestSuite
{
    Q_OBJECT

private slots:
    // QtTest calls the slots in the order declared, and a slot ending in _data first, to fill the
    // table for the test of the same name, which then runs once for each row.
    void quitAnswers_data();
    void quitAnswers();
    void exitCancelledChangesNothingAndCloseAsksAgain();
    void exitAsksOnceAndNothingRunsAfterTheEnd();
    void endClosesEveryWindow_data();
    void endClosesEveryWindow();
    void endWithoutQuestionSavesNothing();
    void quitDuringDialSavesTheNumber_data();
    void quitDuringDialSavesTheNumber();
    void failedSaveSaysSoAndEnds_data();
    void failedSaveSaysSoAndEnds();
    void killedQuitSaveLeavesOldOrNew();

    void activationRefreshesClock_data();
    void activationRefreshesClock();
};

// No does not mean "leave the file alone": the rows with IdNo expect the default values to be
// written over the earlier save, so that the next start shows no alarm, option 1 and no number.
// Only Cancel, tested separately, keeps the file.
void tst_ProgramLife::quitAnswers_data()
{
    QTest::addColumn<QuitPath>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savedEarlier"); // 03:00 PM, option 3, 555-0000 from an earlier run
    QTest::addColumn<bool>("changed");      // 07:30 PM, option 4, (555) 123-4567 during this run
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("nextStart"); // alarm, option, number

    // The three blanks before "Alarm not set" belong to the value. The quotes in the file keep
    // them, and defaultStart expects them back in the label.
    const QByteArray defaults = "[Startup]\n"
                                "LastAlarm=\"   Alarm not set\"\n"
                                "LastOpt=\"1\"\n"
                                "Lastnum=\"\"\n";
    const QByteArray changedValues = "[Startup]\n"
                                     "LastAlarm=\"07:30 PM\"\n"
                                     "LastOpt=\"4\"\n"
                                     "Lastnum=\"(555) 123-4567\"\n";
    const QStringList defaultStart{"   Alarm not set", "1", ""};
    const QStringList changedStart{"07:30 PM", "4", "(555) 123-4567"};

    QTest::newRow("close box, Yes, nothing set")
        << QuitPath::CloseBox << int(IdYes) << false << false << int(MbYesNo) << defaults
        << defaultStart;
    QTest::newRow("close box, Yes, after changes")
        << QuitPath::CloseBox << int(IdYes) << false << true << int(MbYesNo) << changedValues
        << changedStart;
    QTest::newRow("close box, No, over an earlier save")
        << QuitPath::CloseBox << int(IdNo) << true << false << int(MbYesNo) << defaults
        << defaultStart;
    QTest::newRow("Exit, Yes, nothing set") << QuitPath::Exit << int(IdYes) << false << false
                                            << int(MbYesNoCancel) << defaults << defaultStart;
    QTest::newRow("Exit, Yes, after changes over an earlier save")
        << QuitPath::Exit << int(IdYes) << true << true << int(MbYesNoCancel) << changedValues
        << changedStart;
    QTest::newRow("Exit, No, after changes over an earlier save")
        << QuitPath::Exit << int(IdNo) << true << true << int(MbYesNoCancel) << defaults
        << defaultStart;
}

// Checks a quit from both ends: the exact bytes it leaves in the file, and what a second main
// window built from that file shows.
void tst_ProgramLife::quitAnswers()
{
    QFETCH(QuitPath, path);
    QFETCH(int, answer);
    QFETCH(bool, savedEarlier);
    QFETCH(bool, changed);
    QFETCH(int, style);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, nextStart);

    // Plays an earlier run. Its values differ from the defaults and from the changed ones, so
    // anything left over from it after the quit would show in the file.
    TestRig rig([&](SettingsStore &store) {
        if (!savedEarlier)
            return;
        store.write("Zantorin", "Startup", "LastAlarm", "03:00 PM");
        store.write("Zantorin", "Startup", "LastOpt", "3");
        store.write("Zantorin", "Startup", "Lastnum", "555-0000");
    });
    if (changed) {
        rig.form().Label9->setText("07:30 PM");
        rig.form().Text5->setText("(555) 123-4567");
        // Picks option 4, which the rows with changes expect as LastOpt="4".
        rig.window->captionOptions().AT_Click();
    }
    // Has to be set before quit(), because the question is asked and answered inside that call.
    rig.dialogs.messageAnswers = {answer};
    quit(*rig.window, path);

    QCOMPARE(rig.dialogs.messageCount(), 1);
    const FakeDialogs::Shown &asked = rig.dialogs.shown.constFirst();
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.style, style);
    QCOMPARE(asked.title, QStringLiteral("Quit"));
    QCOMPARE(rig.events.ends, 1);
    // The whole file: the three keys in the order written, blanks and empty text kept.
    QCOMPARE(fileContents(rig.settings.filePath("Zantorin")), file);

    // Uses the same services and folder as the first window, so its labels, option and number come
    // from what the quit has just saved.
    Zantorin next(rig.services, rig.workDir.path());
    QCOMPARE(QStringList({next.form().Label9->text(), QString::number(next.captionOptions().opt),
                          next.form().Text5->text()}),
             nextStart);
}

void tst_ProgramLife::exitCancelledChangesNothingAndCloseAsksAgain()
{
    TestRig rig(
        [](SettingsStore &store) { store.write("Zantorin", "Startup", "LastAlarm", "03:00 PM"); });
    const QString iniPath = rig.settings.filePath("Zantorin");
    // The seeded file holds LastAlarm alone. A save that put the old alarm back would still be
    // noticed by the two further keys it writes.
    const QByteArray before = fileContents(iniPath);
    rig.form().Label9->setText("07:30 PM");
    // Runs so that the check after Cancel means something: an end of the program would have
    // stopped it.
    rig.window->Timer1().start();

    rig.dialogs.messageAnswers = {IdCancel};
    rig.form().exit->trigger();
    QCOMPARE(rig.dialogs.messageCount(), 1);
    QCOMPARE(fileContents(iniPath), before);
    QCOMPARE(rig.events.ends, 0);
    QVERIFY(!rig.window->ended());
    QVERIFY(rig.window->Timer1().isActive());
    QCOMPARE(rig.form().Label9->text(), QStringLiteral("07:30 PM"));

    // The program runs on, and closing it asks again, this time with Yes and No only.
    rig.tick();
    rig.dialogs.messageAnswers = {IdYes};
    rig.window->close();
    // The count and the list of shown boxes run on over both quits, so the second question is
    // number 2 and stands at index 1.
    QCOMPARE(rig.dialogs.messageCount(), 2);
    QCOMPARE(rig.dialogs.shown.at(1).style, int(MbYesNo));
    QCOMPARE(rig.events.ends, 1);
    QCOMPARE(rig.settings.read("Zantorin", "Startup", "LastAlarm", {}), QStringLiteral("07:30 PM"));
}

void tst_ProgramLife::exitAsksOnceAndNothingRunsAfterTheEnd()
{
    TestRig rig;
    rig.window->Timer1().start();
    // One question is expected, yet three answers are ready. A question too many would be answered
    // with Yes and show up in the counts below.
    rig.dialogs.messageAnswers = {IdYes, IdYes, IdYes};
    rig.form().exit->trigger();
    QCOMPARE(rig.dialogs.messageCount(), 1);
    QVERIFY(rig.window->ended());
    QVERIFY(!rig.window->Timer1().isActive());

    // The window system closing the window afterwards, or a late menu click, asks nothing.
    QVERIFY(rig.window->close());
    rig.form().exit->trigger();
    rig.window->endProgram();
    // By now the window has been closed, Exit triggered and endProgram() called once more, and
    // both counts must still be those of the first quit.
    QCOMPARE(rig.dialogs.messageCount(), 1);
    QCOMPARE(rig.events.ends, 1);
}

void tst_ProgramLife::quitDuringDialSavesTheNumber_data()
{
    QTest::addColumn<QuitPath>("path");
    QTest::newRow("close box") << QuitPath::CloseBox;
    QTest::newRow("Exit") << QuitPath::Exit;
}

// The quit happens inside the click on Dial: click() does not return while the dial waits, and the
// waiting calls onYield. During a dial the number field reads "Dialing555-1234", so the number has
// to be put back before the save reads it, or the prefix would end up in Lastnum.
void tst_ProgramLife::quitDuringDialSavesTheNumber()
{
    QFETCH(QuitPath, path);
    TestRig rig;
    rig.form().Text5->setText("555-1234");
    // The modem stays silent; the user quits while the dial waits.
    bool asked = false;
    rig.events.onYield = [&] {
        // onYield can run many times during one wait. exchange() returns the former value, false
        // the first time and true from then on, so the program is quit once.
        if (!std::exchange(asked, true)) {
            rig.dialogs.messageAnswers = {IdYes};
            quit(*rig.window, path);
        }
    };
    rig.form().DialButton->click();

    QVERIFY(rig.window->ended());
    // Ending the program in the middle of a dial must still hang up the modem before the port is
    // closed. What was sent before ATH is of no interest here.
    QVERIFY(rig.serial.sent.endsWith("ATH\r"));
    QVERIFY(!rig.serial.isOpen());
    QCOMPARE(rig.settings.read("Zantorin", "Startup", "Lastnum", {}), QStringLiteral("555-1234"));
}

void tst_ProgramLife::endClosesEveryWindow_data()
{
    QTest::addColumn<QuitPath>("path");
    QTest::addColumn<int>("answer");
    QTest::newRow("close box, Yes") << QuitPath::CloseBox << int(IdYes);
    QTest::newRow("Exit, No") << QuitPath::Exit << int(IdNo);
}

void tst_ProgramLife::endClosesEveryWindow()
{
    QFETCH(QuitPath, path);
    QFETCH(int, answer);

    // The real event loop service, which does the closing, in the program's own loop.
    TestRig rig;
    // Replaces the rig's own event service, which counts ends in the other tests. The window in
    // the rig is tied to that one, so this test builds its own window on a new set of services.
    QtEventLoop events;
    // The services are given by position, with the real event loop in the fifth place. A change to
    // the members of Services must be followed here.
    const Services services{rig.dialogs, rig.settings, rig.clock,    rig.beeper, events,
                            rig.serial,  rig.help,     rig.notifier, rig.files,  rig.serialDevices,
                            rig.numbers, rig.sleep,    rig.wake};
    Zantorin window(services, rig.workDir.path());
    window.show();
    OtherWindow phoneList;
    phoneList.show();
    QVERIFY(QTest::qWaitForWindowExposed(&phoneList));

    rig.dialogs.messageAnswers = {answer};
    // Queued rather than called, since the quit has to happen inside exec(): leaving an event loop
    // that has not started yet has no effect.
    QTimer::singleShot(0, &window, [&] { quit(window, path); });
    // Should the end not leave the loop, this does, with another code.
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    // Blocks until the program end leaves the loop with code 0. If that does not happen, the timer
    // above leaves it with code 1 after 5 seconds, and the test fails instead of hanging.
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(events.ended());
    QVERIFY(!window.isVisible());
    QVERIFY(!phoneList.isVisible());
    // The second window has to disappear without its close handler running, so a handler of its
    // own can neither ask something nor refuse the end.
    QCOMPARE(phoneList.closeHandlerRuns, 0);
    QCOMPARE(rig.dialogs.messageCount(), 1);
}

// endProgram() is the end without a question. The first part calls it directly, the second while
// the question of a close is still open.
void tst_ProgramLife::endWithoutQuestionSavesNothing()
{
    TestRig rig([](SettingsStore &store) {
        store.write("Zantorin", "Startup", "LastAlarm", "03:00 PM");
        store.write("Zantorin", "Startup", "LastOpt", "3");
    });
    const QString iniPath = rig.settings.filePath("Zantorin");
    const QByteArray before = fileContents(iniPath);
    rig.form().Label9->setText("07:30 PM");
    rig.window->Timer1().start();

    rig.window->endProgram();
    QVERIFY(!rig.window->Timer1().isActive());
    QCOMPARE(rig.events.ends, 1);
    QCOMPARE(rig.dialogs.messageCount(), 0);
    QCOMPARE(fileContents(iniPath), before);

    // An end that comes while the question waits still saves nothing.
    TestRig asking;
    asking.dialogs.messageAnswers = {IdYes};
    // Runs while the box is open, so the program has already ended when the box returns Yes. That
    // late answer must neither save nor end the program again.
    asking.dialogs.whileShowing = [&] { asking.window->endProgram(); };
    asking.window->close();
    // This rig was given no earlier save, so the marker for a file that is not there proves that
    // nothing was written.
    QCOMPARE(fileContents(asking.settings.filePath("Zantorin")), QByteArray("<no file>"));
    QCOMPARE(asking.events.ends, 1);
}

// Three ways to make the save fail, each with its own errno, so that the test can check that the
// message gives the true reason.
enum class SaveFault { FileSizeLimit, ReadOnlyFolder, FullDisk };
Q_DECLARE_METATYPE(SaveFault)

void tst_ProgramLife::failedSaveSaysSoAndEnds_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<QuitPath>("path");
    QTest::addColumn<int>("answer");

    QTest::newRow("over the file-size limit, Exit, Yes")
        << SaveFault::FileSizeLimit << QuitPath::Exit << int(IdYes);
    // Answering No writes the defaults, so that save can fail too and has to be reported just as
    // after Yes.
    QTest::newRow("read-only folder, close box, No")
        << SaveFault::ReadOnlyFolder << QuitPath::CloseBox << int(IdNo);
    QTest::newRow("full disk, close box, Yes")
        << SaveFault::FullDisk << QuitPath::CloseBox << int(IdYes);
}

// The user hears why the settings were not kept, and where they live; the program ends as
// asked, and the earlier save is intact.
void tst_ProgramLife::failedSaveSaysSoAndEnds()
{
    QFETCH(SaveFault, fault);
    QFETCH(QuitPath, path);
    QFETCH(int, answer);

    TestRig rig;
    // Root is not held back by permission bits, so taking away the folder's write bit would not
    // stop the save. For root the folder becomes a mount that is then made read-only.
    const bool root = ::geteuid() == 0;
    std::unique_ptr<SmallDisk> disk;
    if (fault == SaveFault::FullDisk || (fault == SaveFault::ReadOnlyFolder && root)) {
        // Mounted before the first save below. Mounted later, it would hide the INI file that must
        // survive the failure.
        disk = std::make_unique<SmallDisk>(rig.configDir.path());
        if (!disk->mounted())
            QSKIP("no right to mount a small tmpfs here");
    }
    QVERIFY(rig.settings.write("Zantorin", "Startup", "LastAlarm", "03:00 PM"));
    const QString iniPath = rig.settings.filePath("Zantorin");
    const QString folder = QFileInfo(iniPath).absolutePath();
    const QByteArray before = fileContents(iniPath);
    int expectedError = 0;
    rlimit sizeLimit{};
    ::getrlimit(RLIMIT_FSIZE, &sizeLimit);
    // A failing QCOMPARE leaves the function at once, so the cleanup hangs on a guard. The
    // file-size limit holds for the whole process and would spoil later tests, and a folder
    // without its write bit could not be emptied. Declared after rig and disk, the guard runs
    // before they are destroyed.
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &sizeLimit);
        if (!disk)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    switch (fault) {
    case SaveFault::FileSizeLimit: {
        // The limit is the size of the one-key file, which the three-key save exceeds: 31 bytes
        // against 54 with option 1 and no number. Only the soft limit drops, so it can be raised
        // again. Crossing it also raises SIGXFSZ, which ends a process by default, so EFBIG is
        // seen only where that signal is ignored or handled.
        const rlimit small{rlim_t(before.size()), sizeLimit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        expectedError = EFBIG;
        break;
    }
    case SaveFault::ReadOnlyFolder:
        if (disk) {
            QVERIFY(disk->makeReadOnly());
            expectedError = EROFS;
        } else {
            // The folder loses its write bit but the INI file keeps its own, so EACCES comes from
            // creating or renaming a file in the folder, not from opening the INI file.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            expectedError = EACCES;
        }
        break;
    case SaveFault::FullDisk:
        // Filled after the earlier save, which therefore lies complete on the disk while nothing
        // more fits beside it.
        disk->fill();
        expectedError = ENOSPC;
        break;
    }
    rig.form().Label9->setText("07:30 PM");
    rig.dialogs.messageAnswers = {answer};
    quit(*rig.window, path);
    ::setrlimit(RLIMIT_FSIZE, &sizeLimit);

    // The question comes first and the report of the failure second, hence index 1 below.
    QCOMPARE(rig.dialogs.messageCount(), 2);
    const FakeDialogs::Shown &told = rig.dialogs.shown.at(1);
    QCOMPARE(told.text, QStringLiteral("The alarm, phone number and display settings could not "
                                       "be saved in %1: %2.")
                            .arg(iniPath, QString::fromLocal8Bit(std::strerror(expectedError))));
    QCOMPARE(told.style, int(MbOk));
    QCOMPARE(told.title, QStringLiteral("ZANTORIN"));
    QCOMPARE(rig.events.ends, 1);
    QCOMPARE(fileContents(iniPath), before);
}

// SIGKILL at random points of the quit's save: the file holds the earlier save or the new one,
// never a mix of keys and never a part of a file; and no kill holds up the save after it.
void tst_ProgramLife::killedQuitSaveLeavesOldOrNew()
{
    // Both lists are in the order of keys below, because the loop that tells a mix from a torn
    // file compares them by index.
    const QStringList oldValues{"03:00 PM", "3", "555-0000"};
    const QStringList newValues{"07:30 PM", "4", "(555) 123-4567"};
    // Changes the window but not the file, so that the quit that follows is the one thing that
    // writes the new values.
    const auto setUp = [&](TestRig &rig) {
        rig.form().Label9->setText(newValues[0]);
        rig.window->captionOptions().AT_Click();
        rig.form().Text5->setText(newValues[2]);
        rig.dialogs.messageAnswers = {IdYes};
    };
    const auto seed = [&](SettingsStore &store) {
        store.write("Zantorin", "Startup", "LastAlarm", oldValues[0]);
        store.write("Zantorin", "Startup", "LastOpt", oldValues[1]);
        store.write("Zantorin", "Startup", "Lastnum", oldValues[2]);
    };
    const QList<SettingsKey> keys{
        {"Startup", "LastAlarm", {}}, {"Startup", "LastOpt", {}}, {"Startup", "Lastnum", {}}};

    // The bytes each save leaves, and how long the quit takes here, so that the kills spread
    // over all of it.
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    QByteArray oldBytes;
    QByteArray newBytes;
    // Each probe is a fresh rig with an undisturbed quit. The longest of the five sets the range
    // of the delays, and the bytes before and after are the two contents allowed later.
    for (int i = 0; i < 5; ++i) {
        TestRig probe(seed);
        oldBytes = fileContents(probe.settings.filePath("Zantorin"));
        setUp(probe);
        const Clock::time_point start = Clock::now();
        quit(*probe.window, QuitPath::Exit);
        longest = std::max(longest, Clock::now() - start);
        newBytes = fileContents(probe.settings.filePath("Zantorin"));
        QCOMPARE(probe.settings.readMany("Zantorin", keys), newValues);
    }
    // Twice the longest time, so that late kills come after the save even in a slow trial. With
    // 300 us the span is 602 and the delays run from 1 to 602 us; the added 2 keeps the range
    // above zero.
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 2 + 2;

    // One rig serves all trials. The parent does not quit it, so each child starts from the same
    // window with unsaved changes, and its delay covers the quit and not the building of a window.
    TestRig rig(seed);
    setUp(rig);
    const QString iniPath = rig.settings.filePath("Zantorin");
    // Printed with the counts below, so that a run's sequence of random numbers can be produced
    // again.
    const quint32 seedOfRun = QRandomGenerator::global()->generate();
    QRandomGenerator random(seedOfRun);
    int keptOld = 0;
    int becameNew = 0;
    int mixed = 0;
    int torn = 0;
    QStringList faults;
    constexpr int trials = 250;
    for (int trial = 0; trial < trials; ++trial) {
        {
            // The child before may have left the new values, so each trial puts the old file back.
            // The inner block closes it, and thus flushes it, before the fork.
            QFile file(iniPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(oldBytes);
        }
        const long delay = long(random.bounded(quint32(span))) + 1;
        const pid_t pid = ::fork();
        // The child has its own copy of the window but shares the files. If it outlives its delay
        // it leaves by _exit(), which runs no destructors, so it cannot remove the temporary
        // folders the parent still needs.
        if (pid == 0) {
            killSelfAfter(delay);
            quit(*rig.window, QuitPath::Exit);
            ::_exit(0);
        }
        QCOMPARE_GT(pid, 0);
        int status = 0;
        // Waits for the child to be gone before the file is read, so nothing is still writing.
        // Killed or finished in time makes no difference to the check, so status is not looked at.
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        const QByteArray now = fileContents(iniPath);
        if (now == oldBytes) {
            ++keptOld;
            continue;
        }
        if (now == newBytes) {
            ++becameNew;
            continue;
        }
        // Each key old or new, but not all of one kind: a mix; anything else: torn.
        const QStringList values = rig.settings.readMany("Zantorin", keys);
        bool eachOldOrNew = true;
        for (qsizetype i = 0; i < values.size(); ++i)
            eachOldOrNew = eachOldOrNew && (values[i] == oldValues[i] || values[i] == newValues[i]);
        // The condition picks the counter to raise. 07:30 PM with 3 and 555-0000 counts as mixed,
        // since each value is a known one; 07:30 PM with two empty values counts as torn.
        ++(eachOldOrNew ? mixed : torn);
        faults << QStringLiteral("trial %1 (%2 us): %3")
                      .arg(QString::number(trial), QString::number(delay), values.join(u'|'));
    }
    // Printed on success too, because a run in which nearly all kills fell on one side of the save
    // has tested little.
    qInfo("%d kills over %lld us (seed %u): %d kept the old save, %d the new one, %d mixed, %d "
          "torn",
          trials, static_cast<long long>(span), seedOfRun, keptOld, becameNew, mixed, torn);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(rig.settings.write("Zantorin", "Startup", "LastOpt", "5"));
}

enum class FocusFrom { ModalDialog, SecondWindow, OtherProgram, OtherProgramAfterSecondWindow };
Q_DECLARE_METATYPE(FocusFrom)

void tst_ProgramLife::activationRefreshesClock_data()
{
    // The clock label must be refreshed when the focus returns from a window of this program, and
    // left alone when it returns from another program, even if a second window of this one had the
    // focus last.
    QTest::addColumn<FocusFrom>("from");
    QTest::addColumn<QString>("label3");

    QTest::newRow("back from a modal dialog") << FocusFrom::ModalDialog << "Time : 12:15 PM";
    QTest::newRow("back from a second window") << FocusFrom::SecondWindow << "Time : 12:15 PM";
    QTest::newRow("back from another program") << FocusFrom::OtherProgram << "Time : 09:15 AM";
    QTest::newRow("back from another program, left from a second window")
        << FocusFrom::OtherProgramAfterSecondWindow << "Time : 09:15 AM";
}

void tst_ProgramLife::activationRefreshesClock()
{
    QFETCH(FocusFrom, from);
    QFETCH(QString, label3);

    TestRig rig;
    Zantorin *window = rig.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Shown: the labels are right before the first tick.
    QCOMPARE(rig.form().Label3->text(), QStringLiteral("Time : 09:15 AM"));
    QCOMPARE(rig.form().Label4->text(), QStringLiteral("Date : 12/22/26"));

    // Three hours and a day on, with no tick in between: only Form_Activate can show it.
    rig.clock.advance(27 * 3600);
    // Declared outside the switch so that it still exists, and can lose the focus, when the main
    // window is activated below.
    QWidget second;
    switch (from) {
    case FocusFrom::ModalDialog: {
        QDialog dialog(window);
        bool dialogWasActive = false;
        // Queued before exec(), which blocks. The dialog is accepted only after the wait for its
        // activation, so the main window has really lost the focus by then.
        QTimer::singleShot(0, &dialog, [&] {
            dialogWasActive = QTest::qWaitForWindowActive(&dialog);
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(dialogWasActive);
        break;
    }
    case FocusFrom::SecondWindow:
    case FocusFrom::OtherProgramAfterSecondWindow:
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        break;
    case FocusFrom::OtherProgram:
        break;
    }
    if (from == FocusFrom::OtherProgram || from == FocusFrom::OtherProgramAfterSecondWindow) {
        // What the platform reports when the desktop gives the focus to another program.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }

    // The window manager hands the focus back to the main window.
    if (QApplication::activeWindow() == window) {
        // In this case the window is active already and activateWindow() would bring no event, so
        // the event is sent by hand.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
    } else {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // No tick has run since the clock moved on 27 hours from 09:15 AM on 12/22/26. A refresh shows
    // 12:15 PM on 12/23/26, and without one both labels keep their first text.
    QCOMPARE(rig.form().Label3->text(), label3);
    QCOMPARE(rig.form().Label4->text(), label3.endsWith("12:15 PM")
                                            ? QStringLiteral("Date : 12/23/26")
                                            : QStringLiteral("Date : 12/22/26"));
}

QTEST_MAIN(tst_ProgramLife)
#include "tst_programlife.moc"
