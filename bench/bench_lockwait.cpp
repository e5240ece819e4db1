/*
 * How long a run waits for a lock whose holder is killed: another process
 * takes the phone list's lock (or the settings folder's), the benchmark asks
 * for it, and the holder gets SIGKILL a few milliseconds later. The time
 * reported per iteration runs from the kill to the moment the waiter has the
 * lock (for the settings, to the end of the save; BM_SettingsSave shows what
 * a save takes with no one in the way). "max_ms" is the longest of them.
 */
#include "BenchMain.h"

#include "dialer/PhoneFile.h"
#include "platform/files/DurableFile.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/files/PosixFileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A child that takes the lock with take(), says so, and waits to be killed.
template <typename Take> pid_t startHolder(Take take)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        take();
        if (::write(ready[1], "L", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return locked ? pid : -1;
}

// Kills holder 5 ms from now, while wait() waits; the time from the kill to wait's return.
template <typename Wait> double delayAfterKill(pid_t holder, Wait wait)
{
    Clock::time_point killed;
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        killed = Clock::now();
        ::kill(holder, SIGKILL);
    });
    const bool ok = wait();
    const Clock::time_point done = Clock::now();
    killer.join();
    ::waitpid(holder, nullptr, 0);
    return ok ? std::chrono::duration<double>(done - killed).count() : -1;
}

// Each iteration: a holder takes the lock with take(), and wait() asks for it until the kill.
template <typename Take, typename Wait>
void measureKilledHolder(benchmark::State &state, Take take, Wait wait)
{
    double longest = 0;
    for (auto _ : state) {
        const pid_t holder = startHolder(take);
        const double delay = holder < 0 ? -1 : delayAfterKill(holder, wait);
        if (delay < 0) {
            state.SkipWithError("the lock was not taken");
            break;
        }
        state.SetIterationTime(delay);
        longest = std::max(longest, delay);
    }
    state.counters["max_ms"] = longest * 1000;
}

void BM_PhoneListLockAfterHolderKilled(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(PhoneFile::fileName());
    PosixFileSystem files;
    measureKilledHolder(
        state,
        [&] {
            static std::unique_ptr<FileSystem::File> held;
            held = files.open(path, FileSystem::Access::Write, nullptr);
        },
        [&] { return files.open(path, FileSystem::Access::Write, nullptr) != nullptr; });
}

void BM_SettingsSaveAfterHolderKilled(benchmark::State &state)
{
    QTemporaryDir dir;
    IniSettingsStore store(dir.path());
    const QString folder = QFileInfo(store.filePath(QStringLiteral("Zantorin"))).absolutePath();
    QDir().mkpath(folder);
    int round = 0;
    measureKilledHolder(
        state, [&] { DurableFile::lockDirectory(folder); },
        [&] {
            return store.write(QStringLiteral("Zantorin"), QStringLiteral("Startup"),
                               QStringLiteral("LastOpt"), QString::number(++round % 5 + 1));
        });
}

void BM_SettingsSave(benchmark::State &state)
{
    QTemporaryDir dir;
    IniSettingsStore store(dir.path());
    double longest = 0;
    int round = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!store.write(QStringLiteral("Zantorin"), QStringLiteral("Startup"),
                         QStringLiteral("LastOpt"), QString::number(++round % 5 + 1))) {
            state.SkipWithError("the save failed");
            break;
        }
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        longest = std::max(longest, took);
    }
    state.counters["max_ms"] = longest * 1000;
}

} // namespace

BENCHMARK(BM_PhoneListLockAfterHolderKilled)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSaveAfterHolderKilled)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSave)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

BENCH_MAIN()
