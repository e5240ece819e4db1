/*
 * The phone list file on lists of 3276 and 32767 records (a tenth of the
 * largest list, and the largest): a load as the window runs it, the append
 * that brings a list to that size, and one delete through "Phone.new". Each operation then reports
 * how much longer it takes on the large list than on the small one; a load and a delete read or
 * write every record, an append writes one.
 */
#include "BenchMain.h"
#include "PhoneLists.h"

#include "dialer/PhoneFile.h"
#include "platform/files/PosixFileSystem.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

struct Fixture
{
    Fixture(benchmark::State &state, qint64 records)
        : bytes(listOf(records))
        , file(dir.path(), files)
    {
        if (!dir.isValid() || !writeList(file.path(), bytes))
            state.SkipWithError("cannot write the list");
    }

    QTemporaryDir dir;
    QByteArray bytes;
    PosixFileSystem files;
    PhoneFile file;
};

void BM_Load(benchmark::State &state)
{
    Fixture f(state, state.range(0));
    for (auto _ : state) {
        const PhoneFile::Listing listing = f.file.load();
        benchmark::DoNotOptimize(listing.names.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The append that brings the list to its size: the largest list takes no further record.
void BM_Append(benchmark::State &state)
{
    Fixture f(state, state.range(0) - 1);
    f.file.load();
    for (auto _ : state) {
        if (!f.file.append(QStringLiteral("New Name"), QStringLiteral("555-9999"))) {
            state.SkipWithError("append failed");
            break;
        }
        state.PauseTiming();
        QFile::resize(f.file.path(), f.bytes.size());
        state.ResumeTiming();
    }
}

void BM_Delete(benchmark::State &state)
{
    Fixture f(state, state.range(0));
    const int middle = int(state.range(0) / 2);
    f.file.load();
    for (auto _ : state) {
        if (!f.file.remove(middle)) {
            state.SkipWithError("delete failed");
            break;
        }
        // The list is put back and loaded again, as the window has it loaded before a delete:
        // a delete acts only on the record the last load listed.
        state.PauseTiming();
        writeList(f.file.path(), f.bytes);
        f.file.load();
        state.ResumeTiming();
    }
}

// The console report, followed by each operation's time on the large list over the small.
class GrowthReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.function_name;
            const std::string size = run.run_name.args;
            m_times[name][size] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, bySize] : m_times) {
            const auto small = bySize.find("3276");
            const auto large = bySize.find("32767");
            if (small == bySize.end() || large == bySize.end() || small->second <= 0)
                continue;
            std::printf("%-10s 32767 records take %.2fx the time of 3276\n", name.c_str(),
                        large->second / small->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

BENCHMARK(BM_Load)->Arg(3276)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Append)->Arg(3276)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Delete)->Arg(3276)->Arg(32767)->Unit(benchmark::kMicrosecond);

BENCH_MAIN(
        .app = BenchApp::None, .reporter = [] {
            return std::unique_ptr<benchmark::BenchmarkReporter>(std::make_unique<GrowthReporter>(
                ::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                        : benchmark::ConsoleReporter::OO_Tabular));
        })
