/*
 * The part of main() every benchmark program shares: each creates the Qt
 * application object it needs, then hands over to this. A benchmark that
 * could not run here skips with an error; one whose run went wrong calls
 * failBenchmark(), and the program then ends with a failure.
 */
#pragma once

#include <benchmark/benchmark.h>

inline bool &benchmarkFailed()
{
    static bool failed = false;
    return failed;
}

inline void failBenchmark(benchmark::State &state, const char *why)
{
    benchmarkFailed() = true;
    state.SkipWithError(why);
}

inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return benchmarkFailed() ? 1 : 0;
}
