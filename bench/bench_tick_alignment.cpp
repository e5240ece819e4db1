/*
 * How soon after the system clock's second changes the one-second timer
 * ticks. Runs the real timer against the real clock for 120 ticks (two
 * minutes) and reports the median and the largest lag in milliseconds.
 * ZANTORIN_TICKS sets another count, so that CI can take a short sample.
 */
#include "BenchMain.h"
#include "ReadingClock.h"

#include "timing/SecondTimer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds past the last whole second of the system clock.
double msecsPastSecond()
{
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    return double(duration_cast<microseconds>(sinceEpoch % seconds(1)).count()) / 1000.0;
}

void BM_TickLagAfterSecondBoundary(benchmark::State &state)
{
    const auto ticks = std::size_t(state.range(0));
    for (auto _ : state) {
        QtSystemClock clock = readingClock();
        SecondTimer timer(clock);
        QEventLoop loop;
        std::vector<double> lags;
        lags.reserve(ticks);
        QObject::connect(&timer, &SecondTimer::timeout, &loop, [&] {
            lags.push_back(msecsPastSecond());
            if (lags.size() == ticks)
                loop.quit();
        });
        timer.start();
        loop.exec();
        timer.stop();

        std::sort(lags.begin(), lags.end());
        state.counters["median_lag_ms"] = lags[lags.size() / 2];
        state.counters["max_lag_ms"] = lags.back();
        state.counters["ticks"] = double(lags.size());
    }
}

} // namespace

BENCH_MAIN(.setUp = [] {
    int ticks = 120;
    if (qEnvironmentVariableIsSet("ZANTORIN_TICKS")) {
        bool ok = false;
        ticks = qEnvironmentVariableIntValue("ZANTORIN_TICKS", &ok);
        if (!ok || ticks < 1) {
            std::fprintf(stderr, "ZANTORIN_TICKS must be a whole number of ticks, 1 or more\n");
            return 1;
        }
    }
    benchmark::RegisterBenchmark("BM_TickLagAfterSecondBoundary", BM_TickLagAfterSecondBoundary)
        ->Arg(ticks)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    return 0;
})
