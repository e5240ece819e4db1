/*
 * Start-up against the floor: the program and a bare Qt Widgets window built
 * with the same flags (startup_floor) are started in turn on a private X
 * server, with a private session bus and a temporary home and working folder.
 * Each start is timed from the exec to the first map of a top-level window,
 * and its memory is read one second after that map (from smaps_rollup: the
 * resident size, the proportional set size, which shares each shared page
 * among the processes that map it, and the private pages); then it is ended
 * by its pid. A round is ZANTORIN_STARTUP_RUNS starts of each (21 unless set),
 * floor and program alternating so that both see the same machine; there are
 * ZANTORIN_STARTUP_ROUNDS rounds (3 unless set). CI runs a short sample.
 * ZANTORIN_STARTUP_FLOOR and ZANTORIN_STARTUP_PROGRAM name other programs to
 * compare, such as two builds of the program, to see what one change saves.
 *
 * The hand-over is timed likewise against a plain start: a window of this
 * benchmark, on fakes, holds the program's name on the private bus, and
 * "zantorin tel:NUMBER" is timed from its exec to the number in that window's
 * box; plain starts (with the name free) and hand-overs alternate.
 *
 * Each round reports the medians and the ratios, with the load average at its
 * start: the ratios are what count, not the times.
 */
#include "BenchMain.h"
#include "FakeWindowRaiser.h"
#include "PrivateBus.h"
#include "PrivateXServer.h"
#include "TestRig.h"

#include "app/WindowRequests.h"
#include "platform/bus/DBusApplicationBus.h"

#include <QApplication>
#include <QByteArrayList>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts programs as child processes, times them and turns the samples into medians. BENCH_MAIN's
// setUp prepares one Runner, which the benchmark functions reach through the global pointer
// runner. Its run() and handOver() each give back a Start; failed() skips the benchmark when one
// carries an error text. A finished round becomes one row in rounds or handOverRounds, which
// outlive the benchmark calls so that printTables() can show them at the end. Runner::prepare()
// has to succeed before a start, because it makes the environment that the children get.
extern char **environ;

namespace {

// A variable that is set but empty counts as unset, so the caller's fallback applies.
QByteArray programKnob(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

// Takes whole numbers above zero: "5" gives 5, while "0", "-3", "abc" and an unset variable give
// the fallback. Loops and repetitions that use it therefore run at least once, as long as the
// fallback is positive.
int knob(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The monotonic clock is not moved when someone sets the system time, so differences between two
// readings hold. A single reading has no meaning as a time of day. 12 s and 345600000 ns give
// 12345.6.
double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes a copy, since sorting would otherwise reorder the caller's samples. {4, 1, 3} gives 3; {4,
// 1, 3, 2} gives (2 + 3) / 2 = 2.5; an empty list gives 0.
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
    // The line looks like "0.52 0.58 0.59 1/467 12345"; its first three fields are the averages
    // over 1, 5 and 15 minutes, and the rest is dropped.
    const QByteArrayList fields = file.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] : "?";
}

// A field stays -1 when its value could not be read, which tells it from a real 0.
struct Memory
{
    double rssKiB = -1;
    double pssKiB = -1;
    double privateKiB = -1;
};

// A process's memory in KiB, summed over its mappings.
Memory memoryOf(pid_t pid)
{
    Memory memory;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    double privateClean = -1;
    double privateDirty = -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        // From "Rss:     51200 kB" the key is "Rss" and the number 51200. Keys are compared whole,
        // so a line such as "Pss_Anon" is not taken for "Pss".
        const qsizetype colon = line.indexOf(':');
        const QByteArray key = line.left(colon);
        const double kiB = line.mid(colon + 1).trimmed().split(' ').value(0).toDouble();
        if (key == "Rss")
            memory.rssKiB = kiB;
        else if (key == "Pss")
            memory.pssKiB = kiB;
        else if (key == "Private_Clean")
            privateClean = kiB;
        else if (key == "Private_Dirty")
            privateDirty = kiB;
    }
    // Summed only when both lines were found; half of the sum would look like a real but smaller
    // figure.
    if (privateClean >= 0 && privateDirty >= 0)
        memory.privateKiB = privateClean + privateDirty;
    return memory;
}

// The result of one start. mapMs is the time to the first map after run(), and the time to the
// number in the box after handOver(), which leaves memory unread. An empty error means that the
// start succeeded.
struct Start
{
    double mapMs = 0;
    Memory memory;
    std::string error;
};

// Holds the display, the bus and the folders that the children share, and runs one child at a
// time. Call prepare() once only: it adds to the environment lists and does not clear them first.
class Runner
{
public:
    // On false, why says what was lacking; on true it is left alone.
    bool prepare(std::string *why)
    {
        if (!m_home.isValid() || !m_work.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        if (!m_x.start()) {
            *why = "Xvfb cannot be started (scripts/deps.sh test installs it)";
            return false;
        }
        if (!m_bus.isRunning()) {
            *why = "no private session bus: " + m_bus.error().toStdString();
            return false;
        }
        // X reports the mapping of other clients' windows only to a connection that asks for it on
        // their parent, here the root window. Without this mask waitForMap() would see nothing.
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x.connection(), m_x.root(), XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_x.connection());
        QDir(m_home.path()).mkpath(QStringLiteral("config"));
        // Comes after the display and the bus are up, as their addresses go into the environment.
        buildEnvironment();
        return true;
    }

    QString busAddress() const { return m_bus.address(); }

    // Blocks the thread until the program has been ended, without turning the Qt event loop; a
    // window of this process answers nothing meanwhile.
    Start run(const char *program)
    {
        Start start;
        // The previous program may have mapped further windows after its first. Left in the queue,
        // such an event would count at once as this program's map.
        drainEvents();
        double exec = 0;
        const pid_t pid = spawn(program, nullptr, &exec);
        if (pid <= 0) {
            start.error = std::string("cannot start ") + program;
            return start;
        }
        // The ten seconds count from the exec, as the measured time does, and not from this call.
        const double mapped = waitForMap(pid, exec + 10000);
        if (mapped < 0) {
            start.error = std::string(program) + " showed no window; it said: " + errorLog();
        } else {
            start.mapMs = mapped - exec;
            // Counted from the map, so a slow and a fast starter are both read at the same age of
            // their window.
            sleepUntil(mapped + 1000);
            start.memory = memoryOf(pid);
        }
        // The program is ended before the next start, with which it would share the display, the
        // folders and the log.
        end(pid);
        return start;
    }

    // "program tel:NUMBER", timed from its exec to the number in the running window's box.
    Start handOver(const char *program, QLineEdit &box, const QString &number)
    {
        Start start;
        double shown = -1;
        QEventLoop loop;
        const QMetaObject::Connection watch =
            QObject::connect(&box, &QLineEdit::textChanged, &loop, [&](const QString &text) {
                // Other texts that pass through the box are ignored; only the whole number stops
                // the clock. The moment is taken here, so the 5 ms poll below does not round the
                // result.
                if (text == number) {
                    shown = nowMs();
                    loop.quit();
                }
            });
        const QByteArray link = "tel:" + number.toLatin1();
        double exec = 0;
        const pid_t pid = spawn(program, link.constData(), &exec);
        if (pid <= 0) {
            QObject::disconnect(watch);
            start.error = std::string("cannot start ") + program;
            return start;
        }
        // The window answers from this event loop; a start that ends without handing over, or
        // a window that never shows the number, ends the wait within seconds.
        int status = 0;
        // Once waitpid has collected the child, its pid is no longer ours: this flag stops a
        // second wait, and keeps end() from signalling it.
        bool ended = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!ended && waitpid(pid, &status, WNOHANG) == pid)
                ended = true;
            // An exit with status 0 does not end the wait, because the starter may be gone before
            // its number reaches the box. Another status or a signal ends it at once, and
            // otherwise the limit is ten seconds after the exec.
            if ((ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ||
                nowMs() > exec + 10000)
                loop.quit();
        });
        poll.start(5);
        // A quit() that comes before exec() has no effect on it, so the loop is entered only while
        // the number is still awaited.
        if (shown < 0)
            loop.exec();
        QObject::disconnect(watch);
        // Still running here means that it neither failed nor finished, for example because it
        // opened a window of its own.
        if (!ended)
            end(pid);
        if (shown < 0)
            start.error = std::string(program) + " did not hand over; it said: " + errorLog();
        else
            start.mapMs = shown - exec;
        return start;
    }

private:
    // Copies this process's environment except for the names below, then adds private values.
    // WAYLAND_DISPLAY and QT_LINUX_ACCESSIBILITY_ALWAYS_ON are dropped and not set again, so
    // neither the user's session nor the caller's setting changes the measurement.
    void buildEnvironment()
    {
        static const QByteArrayList replaced = {
            "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
            "HOME",    "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};
        for (char **entry = environ; *entry; ++entry) {
            const QByteArray text(*entry);
            // Compares the name before the "=" as a whole: "HOME=/x" is left out, "HOMEPAGE=/x" is
            // kept.
            if (!replaced.contains(text.left(text.indexOf('='))))
                m_environment << text;
        }
        m_environment << "DISPLAY=" + m_x.display() << "QT_QPA_PLATFORM=xcb"
                      << "DBUS_SESSION_BUS_ADDRESS=" + m_bus.address().toLocal8Bit()
                      << "HOME=" + m_home.path().toLocal8Bit()
                      << "XDG_CONFIG_HOME=" +
                             m_home.filePath(QStringLiteral("config")).toLocal8Bit()
                      << "XDG_RUNTIME_DIR=" + m_home.path().toLocal8Bit();
        // The pointers lead into the byte arrays of m_environment, so the entries must stay as
        // they are from here on. The list is filled completely first, and the null pointer that
        // posix_spawn needs closes the array.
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
        // Lets poll() sleep on the X connection's socket, so a map is noticed when it arrives and
        // not at the end of a fixed pause.
        pollfd fd{xcb_get_file_descriptor(m_x.connection()), POLLIN, 0};
        for (;;) {
            // The queue is emptied before each poll(): events that xcb has already read from the
            // socket would not wake it.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_x.connection())) {
                // The top bit of response_type only marks events sent by another client, so it is
                // masked off. With the root as the event window, the mapped window is a direct
                // child of the root; windows inside others do not count.
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    reinterpret_cast<xcb_map_notify_event_t *>(event)->event == m_x.root();
                std::free(event);
                if (mapped)
                    return nowMs();
            }
            // Checked after the queue, so a map that has already arrived still counts when the
            // program ended right after it.
            if (xcb_connection_has_error(m_x.connection()) || waitpid(pid, nullptr, WNOHANG) != 0)
                return -1;
            // The wait below is rounded up: with 0.4 ms left it is 1 ms and not 0, which would
            // spin; with 3000 ms left it is 50 ms.
            const double left = deadline - nowMs();
            if (left <= 0)
                return -1;
            // A short slice, so that a program that ends without a window is noticed.
            poll(&fd, 1, std::min(50, int(left) + 1));
        }
    }

    // Started in the working folder with the private display and bus, its error output kept;
    // exec is the moment just before.
    pid_t spawn(const char *program, const char *argument, double *exec)
    {
        // The child carries out these actions in the order they are added, before the exec. The
        // change of folder comes first, so a relative program path would be looked up from the
        // working folder.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_work.path().toLocal8Bit().constData());
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const QByteArray log = logPath();
        // Truncated at each start, so errorLog() shows the output of the latest program only.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Without an argument the second entry is null and already ends the list.
        char *argv[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
        pid_t pid = 0;
        *exec = nowMs();
        // Takes program as a path and does not search PATH. It returns an error number instead of
        // setting errno, and 0 means that the child was started.
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, m_envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    QByteArray logPath() const
    {
        return m_home.filePath(QStringLiteral("stderr.log")).toLocal8Bit();
    }
    // Cut to the first 2000 bytes, since the text goes into a benchmark's error message.
    std::string errorLog() const { return readAll(logPath()).left(2000).toStdString(); }

    static void sleepUntil(double ms)
    {
        // nanosleep may return early on a signal, so the rest is worked out anew until nothing is
        // left. 1500.25 ms becomes 1 s and 500250000 ns.
        for (double left = ms - nowMs(); left > 0; left = ms - nowMs()) {
            const timespec pause{time_t(left / 1e3), long(std::fmod(left, 1e3) * 1e6)};
            nanosleep(&pause, nullptr);
        }
    }

    static void end(pid_t pid)
    {
        kill(pid, SIGTERM);
        // 500 looks with 10 ms between them give the program about five seconds to end on SIGTERM.
        // SIGKILL cannot be caught or ignored, so the wait after it may block.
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

    // Members are destroyed in reverse order, so the two folders, declared first, are removed
    // after the display and the bus are gone.
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    PrivateXServer m_x;
    PrivateBus m_bus;
    QByteArrayList m_environment;
    std::vector<char *> m_envp;
};

struct Medians
{
    double ms = 0;
    double rssMiB = 0;
    double pssMiB = 0;
    double privateMiB = 0;
};

// Each figure gets its own median, so the time and the memory of one row may come from different
// starts. Memory goes from KiB to MiB here: 51200 becomes 50.
Medians mediansOf(const std::vector<Start> &starts)
{
    std::vector<double> ms, rss, pss, own;
    for (const Start &start : starts) {
        ms.push_back(start.mapMs);
        rss.push_back(start.memory.rssKiB / 1024);
        pss.push_back(start.memory.pssKiB / 1024);
        own.push_back(start.memory.privateKiB / 1024);
    }
    // Filled by position, so the order has to match the fields of Medians.
    return {median(ms), median(rss), median(pss), median(own)};
}

struct Round
{
    QByteArray load;
    Medians floor;
    Medians program;
};

struct HandOverRound
{
    QByteArray load;
    double startMs = 0;
    double handOverMs = 0;
};

// Does not own the Runner. It is set in setUp, as the benchmark functions take nothing but the
// state.
Runner *runner = nullptr;
// Each repetition calls the benchmark function anew, so the rows are gathered outside it. A round
// that fails returns early and adds no row.
std::vector<Round> rounds;
std::vector<HandOverRound> handOverRounds;

// Reports the first error and leaves the rest. After true the caller must return, as the samples
// of the round are not complete.
bool failed(benchmark::State &state, const std::vector<const Start *> &starts)
{
    for (const Start *start : starts) {
        if (!start->error.empty()) {
            state.SkipWithError(start->error.c_str());
            return true;
        }
    }
    return false;
}

void BM_StartupAgainstFloor(benchmark::State &state)
{
    const int runs = knob("ZANTORIN_STARTUP_RUNS", 21);
    const QByteArray floorProgram = programKnob("ZANTORIN_STARTUP_FLOOR", ZANTORIN_FLOOR);
    const QByteArray program = programKnob("ZANTORIN_STARTUP_PROGRAM", ZANTORIN_PROGRAM);
    for (auto _ : state) {
        Round round;
        round.load = loadAverage();
        std::vector<Start> floorStarts, programStarts;
        for (int i = 0; i < runs; ++i) {
            floorStarts.push_back(runner->run(floorProgram.constData()));
            // Run directly after its floor start, so a change in the machine's load falls on both
            // series and largely cancels out in the ratio.
            programStarts.push_back(runner->run(program.constData()));
            if (failed(state, {&floorStarts.back(), &programStarts.back()}))
                return;
        }
        round.floor = mediansOf(floorStarts);
        round.program = mediansOf(programStarts);
        rounds.push_back(round);

        // The library takes manual time in seconds: a median of 250 ms is handed over as 0.25.
        // Only the program's time goes in; the floor's is shown as a counter.
        state.SetIterationTime(round.program.ms / 1e3);
        state.counters["floor_ms"] = round.floor.ms;
        state.counters["program_ms"] = round.program.ms;
        state.counters["time_ratio"] = round.program.ms / round.floor.ms;
        state.counters["floor_RSS_MiB"] = round.floor.rssMiB;
        state.counters["program_RSS_MiB"] = round.program.rssMiB;
        state.counters["floor_PSS_MiB"] = round.floor.pssMiB;
        state.counters["program_PSS_MiB"] = round.program.pssMiB;
        state.counters["pss_ratio"] = round.program.pssMiB / round.floor.pssMiB;
        state.counters["floor_private_MiB"] = round.floor.privateMiB;
        state.counters["program_private_MiB"] = round.program.privateMiB;
    }
}

void BM_HandOverAgainstStart(benchmark::State &state)
{
    const int runs = knob("ZANTORIN_STARTUP_RUNS", 21);
    const QByteArray program = programKnob("ZANTORIN_STARTUP_PROGRAM", ZANTORIN_PROGRAM);
    TestRig rig;
    FakeWindowRaiser raiser;
    WindowRequests requests(*rig.window, raiser);
    const QString connectionName = QStringLiteral("running");
    QDBusConnection connection =
        QDBusConnection::connectToBus(runner->busAddress(), connectionName);
    // Closes the named connection on the early returns too. The bus object made inside the loop is
    // gone by then.
    const auto disconnect =
        qScopeGuard([&connectionName] { QDBusConnection::disconnectFromBus(connectionName); });
    // Grows over all runs, because textChanged is emitted only when the text differs: the same
    // number twice would leave the second hand-over waiting.
    int count = 0;
    for (auto _ : state) {
        HandOverRound round;
        round.load = loadAverage();
        std::vector<double> startMs, handOverMs;
        for (int i = 0; i < runs; ++i) {
            // Comes before the claim. With the name taken, this start would hand over its request
            // and show no window to time.
            const Start plain = runner->run(program.constData());
            auto running = std::make_unique<DBusApplicationBus>(connection);
            if (running->claim() != ApplicationBus::Claim::First) {
                state.SkipWithError("the benchmark's window could not claim the name");
                return;
            }
            // In place before the second process starts. Its request comes in while handOver()
            // turns the event loop, and handedOver() then leads to the text that this method
            // watches for.
            running->setReceiver([&requests](const AppRequest &r) { requests.handedOver(r); });
            // The count is padded to four digits: the first number is 555-0001, the twenty-first
            // 555-0021.
            const QString number = QStringLiteral("555-%1").arg(++count, 4, 10, QLatin1Char('0'));
            const Start handedOver =
                runner->handOver(program.constData(), *rig.form().Text5, number);
            // Gives the name up before failed() can return, and before the next round of the loop
            // starts the program plainly.
            running.reset();
            // The name is free again, at the bus too, before the next plain start.
            connection.call(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
            if (failed(state, {&plain, &handedOver}))
                return;
            startMs.push_back(plain.mapMs);
            handOverMs.push_back(handedOver.mapMs);
        }
        round.startMs = median(startMs);
        round.handOverMs = median(handOverMs);
        handOverRounds.push_back(round);

        state.SetIterationTime(round.handOverMs / 1e3);
        state.counters["start_ms"] = round.startMs;
        state.counters["hand_over_ms"] = round.handOverMs;
        state.counters["ratio"] = round.handOverMs / round.startMs;
    }
}

// runs is only printed in the captions, so it has to be read from the same variable and default as
// in the benchmarks. A table without rows is left out, as when its benchmark was skipped.
void printTables(int runs)
{
    if (!rounds.empty()) {
        std::printf("\nStart-up, exec to first map, and memory 1 s after it in MiB "
                    "(medians of %d starts each, alternating):\n",
                    runs);
        std::printf("%-6s %-16s %9s %9s %6s %7s %7s %7s %7s %6s %8s %8s\n", "round", "load average",
                    "floor ms", "prog. ms", "ratio", "fl. RSS", "pr. RSS", "fl. PSS", "pr. PSS",
                    "ratio", "fl. priv", "pr. priv");
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const Round &r = rounds[i];
            std::printf("%-6zu %-16s %9.1f %9.1f %5.2fx %7.1f %7.1f %7.1f %7.1f %5.2fx %8.1f "
                        "%8.1f\n",
                        i + 1, r.load.constData(), r.floor.ms, r.program.ms,
                        r.program.ms / r.floor.ms, r.floor.rssMiB, r.program.rssMiB, r.floor.pssMiB,
                        r.program.pssMiB, r.program.pssMiB / r.floor.pssMiB, r.floor.privateMiB,
                        r.program.privateMiB);
        }
    }
    if (!handOverRounds.empty()) {
        std::printf("\nHand-over, exec of \"zantorin tel:NUMBER\" to the number in the running "
                    "window's box,\nagainst a plain start's exec to first map (medians of %d "
                    "each, alternating):\n",
                    runs);
        std::printf("%-6s %-16s %9s %12s %6s\n", "round", "load average", "start ms",
                    "hand-over ms", "ratio");
        for (std::size_t i = 0; i < handOverRounds.size(); ++i) {
            const HandOverRound &r = handOverRounds[i];
            std::printf("%-6zu %-16s %9.1f %12.1f %5.2fx\n", i + 1, r.load.constData(), r.startMs,
                        r.handOverMs, r.handOverMs / r.startMs);
        }
    }
}

} // namespace

namespace {
// Owns what runner points to, from setUp until finish.
std::unique_ptr<Runner> local;
} // namespace

// The hand-over's running window is this program's own, on the offscreen platform; the starts
// themselves get the private X server.
BENCH_MAIN(
        .app = BenchApp::Widgets,
        .setUp =
            [] {
                local = std::make_unique<Runner>();
                std::string why;
                // A failure here does not stop the program: both benchmarks are still registered,
                // and each reports the reason as skipped.
                const bool ready = local->prepare(&why);
                runner = local.get();
                const auto registered = [&](const char *name, void (*bench)(benchmark::State &)) {
                    // Captures by value, because the library calls this after setUp has returned
                    // and its locals are gone. With one iteration and three repetitions the
                    // function is called three times, and each call is a round.
                    benchmark::RegisterBenchmark(name,
                                                 [ready, why, bench](benchmark::State &state) {
                                                     if (!ready) {
                                                         state.SkipWithError(why.c_str());
                                                         return;
                                                     }
                                                     bench(state);
                                                 })
                        ->Iterations(1)
                        ->Repetitions(knob("ZANTORIN_STARTUP_ROUNDS", 3))
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                };
                registered("BM_StartupAgainstFloor", BM_StartupAgainstFloor);
                registered("BM_HandOverAgainstStart", BM_HandOverAgainstStart);
                return 0;
            },
        .finish =
            [](int) {
                printTables(knob("ZANTORIN_STARTUP_RUNS", 21));
                // Done here and not left to the destruction of globals. runner is not valid
                // afterwards, so no benchmark may follow.
                local.reset();
                return 0;
            })
