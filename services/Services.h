/*
 * The runtime services handed to the main window, which gives each room only
 * the ones that room uses. The program passes the Qt implementations
 * (platform/); the tests pass fakes. Nothing here owns the services.
 */
#pragma once

class Beeper;
class DialogService;
class EventLoop;
class FileSystem;
class HelpViewer;
class Notifier;
class NumberPlan;
class SerialDevices;
class SerialPort;
class SettingsStore;
class SleepWatch;
class SystemClock;
class WakeAlarm;

struct Services
{
    DialogService &dialogs;
    SettingsStore &settings;
    SystemClock &clock;
    Beeper &beeper;
    EventLoop &events;
    SerialPort &serial;
    HelpViewer &help;
    Notifier &notifier;
    FileSystem &files;
    SerialDevices &serialDevices;
    NumberPlan &numbers;
    SleepWatch &sleep;
    WakeAlarm &wake;
};
