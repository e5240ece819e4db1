/*
 * Program start: the command line, the hand-over to a window that is already
 * running, the Qt services, the main window, and the event loop.
 *
 * SIGTERM, SIGINT, SIGHUP and the desktop session's end (the session manager
 * asking the program to save before logout) end the program without the quit
 * question: they save nothing, so the store keeps what the last answered quit
 * saved, and a dial in progress hangs up. Any other way out of the event loop
 * goes through the same end.
 */
#include "app/CommandLine.h"
#include "app/DialWays.h"
#include "app/GraphicalSession.h"
#include "app/ListFolder.h"
#include "app/OneWindow.h"
#include "app/WindowRequests.h"
#include "app/Zantorin.h"
#include "kit/AppIcon.h"
#include "platform/bus/DBusApplicationBus.h"
#include "platform/bus/DBusNotifier.h"
#include "platform/clock/QtSystemClock.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/help/QtHelpViewer.h"
#include "platform/logind/LogindSleepWatch.h"
#include "platform/phonenumber/LazyNumberPlan.h"
#include "platform/qt/FontConfigPreload.h"
#include "platform/qt/QtCallBox.h"
#include "platform/qt/QtDialogService.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/serial/QtSerialDevices.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/sound/CanberraBeeper.h"
#include "platform/wake/HelperWakeAlarm.h"
#include "platform/windowing/QtWindowRaiser.h"
#include "services/AppTitle.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

int main(int argc, char *argv[])
{
    // A save over the file-size limit then fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before Qt: its X11 platform takes the startup id out of the environment.
    const ActivationToken token = launchToken();
    CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    if (commandLine.outcome == CommandLine::Outcome::Print ||
        commandLine.outcome == CommandLine::Outcome::Fail)
        return printCommandLineAnswer(commandLine);
    // Without a display the toolkit would abort; one line says why instead.
    const QString noSession = GraphicalSession::problem(rawArguments(argc, argv));
    if (!noSession.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noSession));
        return 1;
    }
    // The fonts' configuration is read while the toolkit connects to the display.
    FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    if (commandLine.outcome == CommandLine::Outcome::Reread) {
        commandLine = parseCommandLine(QCoreApplication::arguments(), true);
        if (commandLine.outcome != CommandLine::Outcome::Run)
            return printCommandLineAnswer(commandLine);
    }
    commandLine.request.token = token;
    // No display name: Qt would add it to every window title.
    QApplication::setApplicationName(QStringLiteral("Zantorin"));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(desktopId());

    QtDialogService dialogs(nullptr);
    IniSettingsStore settings(IniSettingsStore::defaultBaseDirectory());
    QtSystemClock clock;
    CanberraBeeper beeper;
    QtEventLoop events;
    QtSerialPort serial(settings);
    QtHelpViewer help(appIcon());
    DBusNotifier notifier;
    PosixFileSystem files;
    QtSerialDevices serialDevices;
    LazyNumberPlan numbers;
    // The system bus is reached only when an alarm or a countdown first needs it.
    LogindSleepWatch sleep;
    HelperWakeAlarm wake;
    const Services services{dialogs,  settings, clock,         beeper,  events, serial, help,
                            notifier, files,    serialDevices, numbers, sleep,  wake};
    // Where a dial goes, as [Dialing] Through says; a bus is reached only by a dial through it.
    DialWays dialWays(settings);
    QtCallBox callBox;
    // Its place comes before the bus, so that at the end the name is let go before the window:
    // a start in between then opens a window of its own rather than wait on this one.
    std::optional<Zantorin> windowPlace;

    // One window per session. The session bus is reached, and the program's name on it asked
    // for, on a thread of its own while the window is made: the handshake and the round trip
    // are most of what the check for a running window costs. A later start makes the window
    // as well, and drops it unseen when it hands its request over below.
    DBusApplicationBus bus;
    ApplicationBus::Claim claimed = ApplicationBus::Claim::NoBus;
    std::thread claimName([&bus, &claimed] { claimed = bus.claim(); });
    QApplication::setWindowIcon(appIcon());

    fontConfig.wait();
    Zantorin &window =
        windowPlace.emplace(services, ListFolder::of(QDir::currentPath(), QDir::homePath()));
    dialogs.setParentWidget(&window);
    callBox.setParentWidget(&window);
    dialWays.attach(window.dialer(), callBox);
    window.setDialFinder(&dialWays);

    // A later start leaves its request with the running window and ends.
    claimName.join();
    switch (startOrHandOver(bus, commandLine.request, claimed)) {
    case StartDecision::OpenWindow:
        break;
    case StartDecision::HandedOver:
        return 0;
    case StartDecision::NotAnswered:
        std::fputs("zantorin: the running window did not answer.\n", stderr);
        return 1;
    }

    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &window,
                     &Zantorin::endProgram);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.endProgram(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &Zantorin::endProgram);

    QtWindowRaiser raiser;
    WindowRequests requests(window, raiser);
    requests.answerNoticeClicks(notifier);
    bus.setReceiver([&requests](const AppRequest &request) { requests.handedOver(request); });

    window.show();
    requests.startWith(commandLine.request);
    return app.exec();
}
