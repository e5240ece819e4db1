/*
 * Start-up against the floor: the program and a bare Qt Widgets window built
 * with the same flags (startup_floor) are started in turn on a private X
 * server, with a private session bus and a temporary home and working folder.
 * Each start is timed from the exec to the first map of a top-level window,
 * and its resident size is read one second after that map; then it is ended
 * by its pid. A round is ZANTORIN_STARTUP_RUNS starts of each (21 unless set),
 * floor and program alternating so that both see the same machine; there are
 * ZANTORIN_STARTUP_ROUNDS rounds (3 unless set). CI runs a short sample.
 * ZANTORIN_STARTUP_FLOOR and ZANTORIN_STARTUP_PROGRAM name other programs to
 * compare, such as two builds of the program, to see what one change saves.
 *
 * Each round reports the medians and the program's ratio to the floor, with
 * the load average at its start: the ratio is what counts, not the times.
 */
#include "BenchMain.h"
#include "PrivateBus.h"
#include "PrivateXServer.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

QByteArray programKnob(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

int knob(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QByteArrayList fields = file.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] : "?";
}

// The resident size of a process in KiB, or -1.
double residentKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

struct Start
{
    double mapMs = 0;
    double rssKiB = 0;
    std::string error;
};

class Runner
{
public:
    bool prepare(std::string *why)
    {
        if (!m_home.isValid() || !m_work.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        if (!m_x.start()) {
            *why = "Xvfb cannot be started (scripts/deps.sh build installs it)";
            return false;
        }
        if (!m_bus.isRunning()) {
            *why = "no private session bus: " + m_bus.error().toStdString();
            return false;
        }
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x.connection(), m_x.root(), XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_x.connection());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        buildEnvironment();
        return true;
    }

    Start run(const char *program)
    {
        Start start;
        drainEvents();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_work.path().toLocal8Bit().constData());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const QByteArray log = m_home.filePath(QStringLiteral("stderr.log")).toLocal8Bit();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char *argv[] = {const_cast<char *>(program), nullptr};

        pid_t pid = 0;
        const double exec = nowMs();
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, m_envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            start.error = std::string("cannot start ") + program;
            return start;
        }
        const double mapped = waitForMap(pid, exec + 10000);
        if (mapped < 0) {
            start.error = std::string(program) +
                          " showed no window; it said: " + readAll(log).left(2000).toStdString();
        } else {
            start.mapMs = mapped - exec;
            sleepUntil(mapped + 1000);
            start.rssKiB = residentKiB(pid);
        }
        end(pid);
        return start;
    }

private:
    void buildEnvironment()
    {
        static const QByteArrayList replaced = {
            "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
            "HOME",    "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};
        for (char **entry = environ; *entry; ++entry) {
            const QByteArray text(*entry);
            if (!replaced.contains(text.left(text.indexOf('='))))
                m_environment << text;
        }
        m_environment << "DISPLAY=" + m_x.display() << "QT_QPA_PLATFORM=xcb"
                      << "DBUS_SESSION_BUS_ADDRESS=" + m_bus.address().toLocal8Bit()
                      << "HOME=" + m_home.path().toLocal8Bit()
                      << "XDG_CONFIG_HOME=" +
                             m_home.filePath(QStringLiteral("config")).toLocal8Bit()
                      << "XDG_RUNTIME_DIR=" + m_home.path().toLocal8Bit();
        for (QByteArray &entry : m_environment)
            m_envp.push_back(entry.data());
        m_envp.push_back(nullptr);
    }

    void drainEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_x.connection()))
            std::free(event);
    }

    // The moment the first top-level window is mapped, or -1 when the program ends first
    // or the deadline passes.
    double waitForMap(pid_t pid, double deadline)
    {
        pollfd fd{xcb_get_file_descriptor(m_x.connection()), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_x.connection())) {
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t *>(event)->event == m_x.root();
                std::free(event);
                if (mapped)
                    return nowMs();
            }
            if (xcb_connection_has_error(m_x.connection()) || waitpid(pid, nullptr, WNOHANG) != 0)
                return -1;
            const double left = deadline - nowMs();
            if (left <= 0)
                return -1;
            // A short slice, so that a program that ends without a window is noticed.
            poll(&fd, 1, std::min(50, int(left) + 1));
        }
    }

    static void sleepUntil(double ms)
    {
        for (double left = ms - nowMs(); left > 0; left = ms - nowMs()) {
            const timespec pause{time_t(left / 1e3), long(std::fmod(left, 1e3) * 1e6)};
            nanosleep(&pause, nullptr);
        }
    }

    static void end(pid_t pid)
    {
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            const timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    static QByteArray readAll(const QByteArray &path)
    {
        QFile file(QString::fromLocal8Bit(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    PrivateXServer m_x;
    PrivateBus m_bus;
    QByteArrayList m_environment;
    std::vector<char *> m_envp;
};

struct Round
{
    QByteArray load;
    double floorMs = 0;
    double programMs = 0;
    double floorMiB = 0;
    double programMiB = 0;
};

Runner *runner = nullptr;
std::vector<Round> rounds;

void BM_StartupAgainstFloor(benchmark::State &state)
{
    const int runs = knob("ZANTORIN_STARTUP_RUNS", 21);
    const QByteArray floorProgram = programKnob("ZANTORIN_STARTUP_FLOOR", ZANTORIN_FLOOR);
    const QByteArray program = programKnob("ZANTORIN_STARTUP_PROGRAM", ZANTORIN_PROGRAM);
    for (auto _ : state) {
        Round round;
        round.load = loadAverage();
        std::vector<double> floorMs, programMs, floorKiB, programKiB;
        for (int i = 0; i < runs; ++i) {
            const Start floor = runner->run(floorProgram.constData());
            const Start measured = runner->run(program.constData());
            for (const Start *start : {&floor, &measured}) {
                if (!start->error.empty()) {
                    state.SkipWithError(start->error.c_str());
                    return;
                }
            }
            floorMs.push_back(floor.mapMs);
            programMs.push_back(measured.mapMs);
            floorKiB.push_back(floor.rssKiB);
            programKiB.push_back(measured.rssKiB);
        }
        round.floorMs = median(floorMs);
        round.programMs = median(programMs);
        round.floorMiB = median(floorKiB) / 1024;
        round.programMiB = median(programKiB) / 1024;
        rounds.push_back(round);

        state.SetIterationTime(round.programMs / 1e3);
        state.counters["floor_ms"] = round.floorMs;
        state.counters["program_ms"] = round.programMs;
        state.counters["time_ratio"] = round.programMs / round.floorMs;
        state.counters["floor_MiB"] = round.floorMiB;
        state.counters["program_MiB"] = round.programMiB;
        state.counters["rss_ratio"] = round.programMiB / round.floorMiB;
    }
}

void printTable(int runs)
{
    if (rounds.empty())
        return;
    std::printf("\nStart-up, exec to first map, and resident size 1 s after it "
                "(medians of %d starts each, alternating):\n",
                runs);
    std::printf("%-6s %-16s %10s %10s %7s %11s %11s %7s\n", "round", "load average", "floor ms",
                "program ms", "ratio", "floor MiB", "program MiB", "ratio");
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const Round &r = rounds[i];
        std::printf("%-6zu %-16s %10.1f %10.1f %6.2fx %11.1f %11.1f %6.2fx\n", i + 1,
                    r.load.constData(), r.floorMs, r.programMs, r.programMs / r.floorMs, r.floorMiB,
                    r.programMiB, r.programMiB / r.floorMiB);
    }
}

} // namespace

namespace {
// Only for the private bus's process; the starts themselves need no Qt.
std::unique_ptr<Runner> local;
} // namespace

BENCH_MAIN(
        .setUp =
            [] {
                local = std::make_unique<Runner>();
                std::string why;
                const bool ready = local->prepare(&why);
                runner = local.get();
                benchmark::RegisterBenchmark("BM_StartupAgainstFloor",
                                             [ready, why](benchmark::State &state) {
                                                 if (!ready) {
                                                     state.SkipWithError(why.c_str());
                                                     return;
                                                 }
                                                 BM_StartupAgainstFloor(state);
                                             })
                    ->Iterations(1)
                    ->Repetitions(knob("ZANTORIN_STARTUP_ROUNDS", 3))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
                return 0;
            },
        .finish =
            [](int) {
                printTable(knob("ZANTORIN_STARTUP_RUNS", 21));
                local.reset();
                return 0;
            })
