/*
 * The cost of one clock tick with everything running: the stopwatch and the
 * countdown advance, the labels and the caption are rewritten and the alarm
 * is tested. The window is real (offscreen); time comes from the fake clock.
 */
#include "BenchMain.h"
#include "TestRig.h"

#include "kit/ClickLabel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

void BM_ClockTick(benchmark::State &state)
{
    TestRig rig;
    rig.form().Text1->setText(QStringLiteral("3"));
    rig.form().Command10->click();
    rig.form().Command2->click();
    rig.form().Label9->setText(QStringLiteral("07:30 AM"));
    rig.form().Tmer->trigger();
    for (auto _ : state)
        rig.tick();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

BENCH_MAIN(
        .app = BenchApp::Widgets, .setUp = [] {
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            return 0;
        })
