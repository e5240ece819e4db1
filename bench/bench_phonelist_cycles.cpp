/*
 * The phone list window (3276 records) opened from the main window's menu and
 * closed again, 1000 times, as a user who looks a number up now and then all
 * day long would. What each opening keeps after its window is gone adds up:
 * the resident size after the first 50 cycles, when the caches of the toolkit
 * have filled, is compared with the size at the end, and a growth of 2 MB or
 * more fails the run. The counters give the growth in bytes, in all and per
 * cycle.
 */
#include "PhoneLists.h"
#include "ResidentSize.h"
#include "TestRig.h"

#include "dialer/Phonelst.h"
#include "dialer/PhonelstOpener.h"
#include "kit/ListControl.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>

namespace {

constexpr int cycles = 1000;
constexpr int warmUp = 50;
constexpr qint64 allowedGrowth = 2 * 1024 * 1024;

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// One opening from the menu and its closing, until the window is destroyed; false when it
// does not come up or go away within ten seconds.
bool openAndClose(TestRig &rig, qint64 records)
{
    rig.form().plist->trigger();
    const QPointer<Phonelst> window = rig.window->phoneList().window();
    settle();
    if (!window || window->form().List1->model()->rowCount() != records)
        return false;
    window->close();
    const QDeadlineTimer deadline(10000);
    while (window && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    return window.isNull();
}

// Memory that was given back to the allocator counts as given back.
qint64 residentAfterTrim()
{
    ::malloc_trim(0);
    return residentBytes();
}

void BM_OpenCloseCycles(benchmark::State &state)
{
    const qint64 records = state.range(0);
    TestRig rig;
    if (!writeList(PhoneFile::fileName(), listOf(records))) {
        state.SkipWithError("cannot write the list");
        return;
    }
    rig.window->show();
    settle();
    qint64 afterWarmUp = -1;
    qint64 atEnd = -1;
    for (auto _ : state) {
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            if (!openAndClose(rig, records)) {
                failBenchmark(state, "the phone list window did not open and close");
                return;
            }
            if (cycle == warmUp) {
                state.PauseTiming();
                afterWarmUp = residentAfterTrim();
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        atEnd = residentAfterTrim();
        state.ResumeTiming();
    }
    const qint64 growth = atEnd - afterWarmUp;
    state.counters["growth_bytes"] = double(growth);
    state.counters["bytes_per_cycle"] = double(growth) / (cycles - warmUp);
    if (afterWarmUp < 0 || atEnd < 0) {
        failBenchmark(state, "the resident size cannot be read");
    } else if (growth >= allowedGrowth) {
        static std::string why;
        why = "the window's memory grew by " + std::to_string(growth) + " bytes in " +
              std::to_string(cycles - warmUp) + " openings";
        failBenchmark(state, why.c_str());
    }
}

} // namespace

BENCHMARK(BM_OpenCloseCycles)->Arg(3276)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCH_MAIN(.app = BenchApp::Widgets)
