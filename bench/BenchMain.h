/*
 * The part of main() every benchmark program shares: each creates the Qt
 * application object it needs, then hands over to this.
 */
#pragma once

#include <benchmark/benchmark.h>

inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
