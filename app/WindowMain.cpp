#include "app/WindowMain.h"

#include "app/DialWays.h"
#include "app/GraphicalSession.h"
#include "app/ListFolder.h"
#include "app/OneWindow.h"
#include "app/WindowRequests.h"
#include "app/Zantorin.h"
#include "kit/AppIcon.h"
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
#include <QPixmapCache>
#include <QScopeGuard>
#include <QSessionManager>

#include <cstdio>

int zantorinWindow(int &argc, char **argv, ApplicationBus &bus, CommandLine commandLine)
{
    // Without a display the toolkit would abort; one line says why instead.
    const QString noSession = GraphicalSession::problem(rawArguments(argc, argv));
    if (!noSession.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noSession));
        return 1;
    }
    // The fonts' configuration is read while the toolkit connects to the display.
    FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    // The style keeps a picture of every button face and frame it draws, one for each size and
    // state: for a form of two dozen controls in as many sizes that is more memory than the
    // window itself, while drawing a face again costs next to nothing.
    QPixmapCache::setCacheLimit(0);
    if (commandLine.outcome == CommandLine::Outcome::Reread) {
        const ActivationToken token = commandLine.request.token;
        commandLine = parseCommandLine(QCoreApplication::arguments(), true);
        if (commandLine.outcome != CommandLine::Outcome::Run)
            return printCommandLineAnswer(commandLine);
        commandLine.request.token = token;
        if (const std::optional<int> status =
                exitStatusOf(startOrHandOver(bus, commandLine.request)))
            return *status;
    }
    // No display name: Qt would add it to every window title.
    QApplication::setApplicationName(QStringLiteral("Zantorin"));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(appIcon());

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

    fontConfig.wait();
    Zantorin window(services, ListFolder::of(QDir::currentPath(), QDir::homePath()));
    dialogs.setParentWidget(&window);
    callBox.setParentWidget(&window);
    dialWays.attach(window.dialer(), callBox);
    window.setDialFinder(&dialWays);
    // At the end the name is let go before the window: a start in between then opens a
    // window of its own rather than wait on this one.
    const auto releaseName = qScopeGuard([&bus] { bus.release(); });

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
