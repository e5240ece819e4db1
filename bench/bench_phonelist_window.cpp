/*
 * The phone list window on lists of 3276 and 32767 records, as the user works
 * with it: opening it from the main window's menu until it is shown and idle,
 * selecting the last line with the keyboard, deleting it, and adding a record
 * that brings the list to its size. Each time runs until the event loop has
 * nothing left to do, repaints included. The main window runs on fakes in a
 * temporary working folder, with a real Phone.dat there.
 *
 * Then the program runs itself once more inside a ScreenReaderSession, with
 * QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a private X server and a stand-in
 * screen reader listening, so that the same operations are measured with the
 * accessibility bridge on; the "bridge" counter says whether it was. Started
 * with QT_LINUX_ACCESSIBILITY_ALWAYS_ON set, it runs only once, where it is.
 */
#include "PhoneLists.h"
#include "ScreenReaderSession.h"
#include "TestRig.h"

#include "dialer/Phonelst.h"
#include "dialer/PhonelstOpener.h"
#include "kit/ListControl.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Runs the event loop until it has nothing more to do: posted events, timers due now,
// layouts and repaints.
void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Runs the event loop until the condition holds; false when it does not within ten seconds.
template <typename Condition> bool waitUntil(Condition condition)
{
    const QDeadlineTimer deadline(10000);
    // Wakes the loop now and then, should nothing else come.
    QTimer wake;
    wake.start(50);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Until the window is on the screen with the focus, and idle.
bool waitUntilShown(QWidget *window)
{
    const bool shown = waitUntil([window] {
        return window->windowHandle() && window->windowHandle()->isExposed() &&
               window->isActiveWindow();
    });
    settle();
    return shown;
}

int lastLine(const QAbstractItemView *list)
{
    return list->model()->rowCount() - 1;
}

int selectedLine(const QAbstractItemView *list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The main window with the phone list open on a list of the given size.
struct Fixture
{
    explicit Fixture(benchmark::State &state, qint64 records)
        : bytes(listOf(records))
    {
        if (!writeList(PhoneFile::fileName(), bytes)) {
            state.SkipWithError("cannot write the list");
            return;
        }
        rig.window->show();
        // As the window manager does when a window is mapped.
        rig.window->activateWindow();
        if (!waitUntilShown(rig.window.get()))
            state.SkipWithError("the main window was not shown");
    }

    // Skips the benchmark when the window does not come up.
    Phonelst *openOrSkip(benchmark::State &state)
    {
        Phonelst *window = open();
        if (!window)
            state.SkipWithError("the phone list was not shown");
        return window;
    }

    Phonelst *open()
    {
        rig.form().plist->trigger();
        Phonelst *window = rig.window->phoneList().window();
        return waitUntilShown(window) ? window : nullptr;
    }

    void close(Phonelst *window)
    {
        const QPointer<Phonelst> closing = window;
        window->close();
        waitUntil([&closing] { return closing.isNull(); });
        settle();
    }

    // The file as it was, loaded again into the window.
    void restore(Phonelst *window)
    {
        writeList(PhoneFile::fileName(), bytes);
        window->Form_Activate();
        settle();
    }

    TestRig rig;
    QByteArray bytes;
};

void report(benchmark::State &state)
{
    state.counters["bridge"] = QAccessible::isActive() ? 1 : 0;
}

void BM_OpenUntilIdle(benchmark::State &state)
{
    Fixture f(state, state.range(0));
    for (auto _ : state) {
        Phonelst *window = f.open();
        state.PauseTiming();
        if (!window) {
            state.SkipWithError("the phone list was not shown");
            break;
        }
        if (window->form().List1->model()->rowCount() != state.range(0)) {
            state.SkipWithError("the list is not shown whole");
            break;
        }
        f.close(window);
        state.ResumeTiming();
    }
    report(state);
}

// End in the names list, as the user presses it, until both lists show the last line. With
// the accessibility bridge on, the key goes by way of the screen reader's registry first.
bool selectLastLine(Phonelst *window)
{
    QAbstractItemView *names = window->form().List1;
    QAbstractItemView *numbers = window->form().List2;
    names->setFocus();
    QTest::keyClick(names, Qt::Key_End);
    const bool selected = waitUntil([names, numbers] {
        return selectedLine(names) == lastLine(names) && selectedLine(numbers) == lastLine(numbers);
    });
    settle();
    return selected;
}

bool selectFirstLine(Phonelst *window)
{
    QAbstractItemView *names = window->form().List1;
    QTest::keyClick(names, Qt::Key_Home);
    const bool selected = waitUntil([names] { return selectedLine(names) == 0; });
    settle();
    return selected;
}

void BM_SelectLastLine(benchmark::State &state)
{
    Fixture f(state, state.range(0));
    Phonelst *window = f.openOrSkip(state);
    if (!window)
        return;
    for (auto _ : state) {
        const bool selected = selectLastLine(window);
        state.PauseTiming();
        if (!selected || !selectFirstLine(window)) {
            state.SkipWithError("the lines were not selected");
            break;
        }
        state.ResumeTiming();
    }
    report(state);
}

void BM_DeleteLastLine(benchmark::State &state)
{
    Fixture f(state, state.range(0));
    Phonelst *window = f.openOrSkip(state);
    if (!window)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Selected as a click would, which the numbers follow.
        QAbstractItemView *names = window->form().List1;
        names->selectionModel()->setCurrentIndex(names->model()->index(lastLine(names), 0),
                                                 QItemSelectionModel::ClearAndSelect);
        settle();
        if (selectedLine(window->form().List2) != lastLine(names)) {
            state.SkipWithError("the last line was not selected");
            break;
        }
        state.ResumeTiming();
        window->form().Command5->click();
        settle();
        state.PauseTiming();
        if (window->form().List1->model()->rowCount() != state.range(0) - 1) {
            state.SkipWithError("the delete did not go through");
            break;
        }
        f.restore(window);
        state.ResumeTiming();
    }
    report(state);
}

// The add that brings the list to its size: the largest list takes no further record.
void BM_AddRecord(benchmark::State &state)
{
    Fixture f(state, state.range(0) - 1);
    Phonelst *window = f.openOrSkip(state);
    if (!window)
        return;
    for (auto _ : state) {
        f.rig.dialogs.inputAnswers = {QStringLiteral("New Name"), QStringLiteral("555-9999")};
        window->form().Command4->click();
        settle();
        state.PauseTiming();
        if (window->form().List1->model()->rowCount() != state.range(0)) {
            state.SkipWithError("the add did not go through");
            break;
        }
        f.restore(window);
        state.ResumeTiming();
    }
    report(state);
}

} // namespace

BENCHMARK(BM_OpenUntilIdle)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectLastLine)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteLastLine)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRecord)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

namespace {

int runAgainWithBridge(const QStringList &arguments)
{
    std::printf("\nThe same with the accessibility bridge on and a screen reader listening:\n");
    std::fflush(stdout);
    ScreenReaderSession session;
    QString why;
    if (!session.start(QStringLiteral(ZANTORIN_SCREEN_READER), &why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    QProcess run;
    run.setProcessEnvironment(session.environment());
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(arguments.first(), arguments.mid(1));
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
        return 1;
    return run.exitCode();
}

} // namespace

namespace {
// Taken before the benchmark library takes its own arguments out.
QStringList programArguments;
} // namespace

BENCH_MAIN(
        .app = BenchApp::Widgets,
        .setUp =
            [] {
                programArguments = QCoreApplication::arguments();
                return 0;
            },
        .finish =
            [](int status) {
                if (status != 0 || qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
                    return status;
                return runAgainWithBridge(programArguments);
            })
