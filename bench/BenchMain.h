/*
 * The main() every benchmark program shares: BENCH_MAIN(...) with the fields
 * of a BenchProgram, for instance
 *
 *     BENCH_MAIN(.app = BenchApp::Widgets, .setUp = [] { ...; return 0; })
 *
 * makes the Qt application object the program needs (the widgets one on the
 * offscreen platform unless another is set), runs setUp, then the benchmarks,
 * then finish. A benchmark that could not run here skips with an error; one
 * whose run went wrong calls failBenchmark(), and the program then ends with
 * a failure.
 */
#pragma once

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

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

enum class BenchApp { None, Core, Widgets };

struct BenchProgram
{
    BenchApp app = BenchApp::Core;
    // After the application object is made, before the benchmark library takes its arguments
    // out of the command line; may register benchmarks. A status other than 0 ends the program
    // with it.
    std::function<int()> setUp;
    // What shows the results, when not the library's own display.
    std::function<std::unique_ptr<benchmark::BenchmarkReporter>()> reporter;
    // After the run, given its status (1 when a benchmark failed); its answer is the program's.
    std::function<int(int)> finish;
};

inline int runBenchProgram(int argc, char **argv, const BenchProgram &program)
{
    std::optional<QCoreApplication> core;
    std::optional<QApplication> widgets;
    if (program.app == BenchApp::Widgets) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        widgets.emplace(argc, argv);
    } else if (program.app == BenchApp::Core) {
        core.emplace(argc, argv);
    }
    if (program.setUp) {
        if (const int status = program.setUp())
            return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<benchmark::BenchmarkReporter> reporter =
        program.reporter ? program.reporter() : nullptr;
    benchmark::RunSpecifiedBenchmarks(reporter.get());
    benchmark::Shutdown();
    const int status = benchmarkFailed() ? 1 : 0;
    return program.finish ? program.finish(status) : status;
}

// The fields left out take their defaults (bench/CMakeLists.txt turns off GCC's warning of
// that, which it gives for designated initializers too).
#define BENCH_MAIN(...)                                                                            \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return runBenchProgram(argc, argv, BenchProgram{__VA_ARGS__});                             \
    }
