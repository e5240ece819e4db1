/*
 * The processor time a dial costs while it waits for a modem that never
 * answers: the real serial port class on a pseudo-terminal, the real event
 * loop, and the one-second tick running, as in the program. The wait sleeps
 * until something happens, so the goal is well under 1% of the wall time.
 *
 * The wait lasts ZANTORIN_DIAL_WAIT_SECONDS (10 unless set; CI uses less),
 * then the test presses Cancel.
 */
#include "ModemRig.h"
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

void BM_DialWaitOnSilentModem(benchmark::State &state)
{
    const int seconds = waitSeconds();
    for (auto _ : state) {
        ScriptedModem modem;
        if (!modem.isReady()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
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

} // namespace

BENCHMARK(BM_DialWaitOnSilentModem)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return runBenchmarks(argc, argv);
}
