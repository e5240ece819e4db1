/*
 * A main window that dials through the real serial port class and waits in
 * the real event loop, with fakes for everything else (the clock, the
 * dialogs, the beep) and a settings store in a temporary directory whose
 * Ports/COM1 names the device under test: a ScriptedModem's terminal or a
 * software modem's device. Asked for, its message boxes are the program's
 * own, on screen, to be answered with clicks.
 */
#pragma once

#include "FakeBeeper.h"
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "FakeFileSystem.h"
#include "FakeHelpViewer.h"
#include "FakeNotifier.h"
#include "FakeSerialDevices.h"
#include "FakeSleepWatch.h"
#include "FakeWakeAlarm.h"

#include "app/Zantorin.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/phonenumber/LazyNumberPlan.h"
#include "platform/qt/QtDialogService.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/serial/QtSerialPort.h"

#include <QTemporaryDir>

#include <memory>

class ModemRig
{
public:
    enum class Boxes { Scripted, OnScreen };

    explicit ModemRig(const QString &device, Boxes boxes = Boxes::Scripted);

    // Writes Ports/COM1, as a user does in the settings file.
    void pointComm1At(const QString &device);

    // Puts the number into Text5 and presses Dial; returns when the attempt is over.
    // An attempt still waiting after timeoutMs is cancelled, and dial() then says false;
    // one that Cancel does not end either is ended cancelGraceMs later as the end of the
    // program ends it (the rig's event loop then stays ended).
    bool dial(const QString &number, int timeoutMs = 5000);
    static constexpr int cancelGraceMs = 2000;
    // Presses Cancel from the event loop, as the user's click arrives during the wait.
    void clickCancelSoon();

    MainForm &form() { return window->form(); }
    ModemDialer &dialer() { return window->dialer(); }

    QTemporaryDir configDir;
    QTemporaryDir listDir; // where the phone list lives
    FakeClock clock;
    FakeDialogs dialogs;
    QtDialogService screenDialogs;
    FakeBeeper beeper;
    QtEventLoop events;
    FakeHelpViewer help;
    FakeNotifier notifier;
    FakeFileSystem files;
    FakeSerialDevices serialDevices;
    // The program's own number plan, in the suites' locale unless the settings name a region.
    LazyNumberPlan numbers{{QStringLiteral(ZANTORIN_PHONENUMBER_MODULE)}};
    FakeSleepWatch sleep;
    FakeWakeAlarm wake;
    IniSettingsStore settings;
    // The program's port, its module loaded at the first dial.
    QtSerialPort serial;
    Services services;
    std::unique_ptr<Zantorin> window;
};
