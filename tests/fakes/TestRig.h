/*
 * A main window wired to fakes: a clock that moves only when told, scripted
 * dialogs, a beep counter and a settings store in a temporary directory. The
 * window runs in a temporary working directory of its own, where the phone
 * list file lives. The real one-second timer is stopped; tests tick by hand
 * after moving the clock.
 */
#pragma once

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeEventLoop.h"
#include "FakeFileSystem.h"
#include "FakeHelpViewer.h"
#include "FakeNotifier.h"
#include "FakeSerialDevices.h"
#include "FakeSerialPort.h"
#include "FakeSleepWatch.h"
#include "FakeWakeAlarm.h"
#include "LeftoverWindows.h"
#include "ScopedWorkingDirectory.h"

#include "app/Zantorin.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/phonenumber/LazyNumberPlan.h"

#include <QStringList>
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
    // A rig whose window posts its notices through this notifier instead of the fake one.
    TestRig(const QDateTime &start, Notifier &notices);
    // A rig whose window meets the computer's sleep through this watch instead of the fake one.
    TestRig(const QDateTime &start, SleepWatch &sleeps);

    // Moves the clock on by the given seconds, then runs one tick.
    void tick(qint64 seconds = 1);
    // Runs n ticks, one second apart.
    void ticks(int n);

    MainForm &form() { return window->form(); }

    // The countdown's four fields, days to seconds; missing values leave a field empty.
    void setCountdownFields(const QStringList &values);
    QStringList countdownFields();
    // The object names of the "Change Title Display" items that carry a mark, in menu order.
    QStringList markedCaptionItems();

    ScopedWorkingDirectory workDir;
    QTemporaryDir configDir;
    FakeClock clock;
    FakeDialogs dialogs;
    FakeBeeper beeper;
    FakeEventLoop events;
    FakeSerialPort serial;
    FakeHelpViewer help;
    FakeNotifier notifier;
    FakeFileSystem files;
    FakeSerialDevices serialDevices;
    // The program's own number plan, in the suites' locale unless the settings name a region.
    LazyNumberPlan numbers{{QStringLiteral(ZANTORIN_PHONENUMBER_MODULE)}};
    FakeSleepWatch sleep;
    FakeWakeAlarm wake;
    IniSettingsStore settings;
    Services services;
    std::unique_ptr<Zantorin> window;

private:
    TestRig(const QDateTime &start, const Seed &seedSettings, Notifier *notices,
            SleepWatch *sleeps = nullptr);
};
