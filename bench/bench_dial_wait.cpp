/*
 * The processor time a dial costs while it waits for a modem that never
 * answers: the real serial port class on a pseudo-terminal, the real event
 * loop, and the one-second tick running, as in the program. The wait sleeps
 * until something happens, so the goal is well under 1% of the wall time.
 *
 * The wait lasts ZANTORIN_DIAL_WAIT_SECONDS (10 unless set; CI uses less),
 * then the test presses Cancel.
 *
 * Then the memory a modem's flood costs: 100 MiB of noise sent while the
 * pick-up message is open, when nothing reads the port, and the rest of it
 * read by the next dial before the modem's OK. The goal is a resident size
 * that grows by well under 2 MiB with the message open, and stays flat while
 * the next dial reads through the flood.
 */
#include "MessageFlood.h"
#include "ModemRig.h"
#include "ResidentSize.h"
#include "ScriptedModem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int waitSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ZANTORIN_DIAL_WAIT_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 10;
}

bool terminalReady(benchmark::State &state, const ScriptedModem &modem)
{
    if (!modem.isReady())
        state.SkipWithError("no pseudo-terminal");
    return modem.isReady();
}

void BM_DialWaitOnSilentModem(benchmark::State &state)
{
    const int seconds = waitSeconds();
    for (auto _ : state) {
        ScriptedModem modem;
        if (!terminalReady(state, modem))
            return;
        ModemRig rig(modem.devicePath());
        rig.window->Timer1().start();
        rig.form().Text5->setText(QStringLiteral("555-1234"));
        QTimer::singleShot(seconds * 1000, rig.form().CancelButton,
                           [&rig] { rig.form().CancelButton->click(); });

        QElapsedTimer wall;
        const double before = processorSeconds();
        wall.start();
        rig.form().DialButton->click();
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        const double used = processorSeconds() - before;

        state.SetIterationTime(elapsed);
        state.counters["cpu_ms"] = used * 1e3;
        state.counters["cpu_percent"] = 100.0 * used / elapsed;
        if (modem.received() != QByteArrayLiteral("ATDT555-1234;\r++++++ATH\r"))
            failBenchmark(state, "the modem did not receive the dial, the cancel and the hang-up");
    }
}

void BM_FloodWhilePickUpMessageIsOpen(benchmark::State &state)
{
    constexpr qint64 floodSize = 100 * 1024 * 1024;
    for (auto _ : state) {
        ScriptedModem modem;
        if (!terminalReady(state, modem))
            return;
        ModemRig rig(modem.devicePath());
        modem.whenReceived(";\r", {"\r\nOK\r\n"});
        MessageFlood flood;
        flood.arrange(rig.dialogs, modem, floodSize, floodSize, {"\r\nOK\r\n"});
        const bool first = rig.dial(QStringLiteral("555-1234"), 60000);
        const qint64 beforeNext = residentBytes();
        QElapsedTimer wall;
        wall.start();
        const bool next = rig.dial(QStringLiteral("555-1234"), 100000);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);

        state.counters["open_rss_growth_kib"] = double(flood.residentGrowth) / 1024;
        state.counters["open_taken_kib"] = double(flood.taken) / 1024;
        state.counters["next_dial_rss_growth_kib"] = double(residentBytes() - beforeNext) / 1024;
        if (!first || !next || !flood.heldUp || modem.flooded() != floodSize ||
            rig.dialogs.messageCount() != 2)
            failBenchmark(state, "the flood was not held up, or the next dial missed the OK");
    }
}

} // namespace

BENCHMARK(BM_DialWaitOnSilentModem)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FloodWhilePickUpMessageIsOpen)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCH_MAIN(
        .app = BenchApp::Widgets, .setUp = [] {
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            return 0;
        })
