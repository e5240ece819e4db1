/*
 * A main window wired to fakes: a clock that moves only when told, scripted
 * dialogs, a beep counter and a settings store in a temporary directory. The
 * real one-second timer is stopped; tests tick by hand after moving the clock.
 */
#pragma once

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeEventLoop.h"
#include "FakeHelpViewer.h"
#include "FakeNotifier.h"
#include "FakeSerialPort.h"

#include "shell/Zantorin.h"
#include "shell/platform/IniSettingsStore.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class TestRig
{
public:
    using Seed = std::function<void(SettingsStore &)>;

    explicit TestRig(const QDateTime &start = QDateTime(QDate(2026, 12, 22), QTime(9, 15, 0)),
                     const Seed &seedSettings = {});
    // A rig whose settings store holds these values before the window loads.
    explicit TestRig(const Seed &seedSettings);

    // Moves the clock on by the given seconds, then runs one tick.
    void tick(qint64 seconds = 1);
    // Runs n ticks, one second apart.
    void ticks(int n);

    MainForm &form() { return window->form(); }

    QTemporaryDir configDir;
    FakeClock clock;
    FakeDialogs dialogs;
    FakeBeeper beeper;
    FakeEventLoop events;
    FakeSerialPort serial;
    FakeHelpViewer help;
    FakeNotifier notifier;
    IniSettingsStore settings;
    Services services;
    std::unique_ptr<Zantorin> window;
};
