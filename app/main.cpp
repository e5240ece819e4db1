/*
 * Program start: the command line, the hand-over to a window that is already
 * running, the Qt services, the main window, and the event loop. The hand-over
 * comes first, on a bare bus connection: a start that leaves its request with
 * the running window makes no application object and no window of its own.
 *
 * SIGTERM, SIGINT, SIGHUP and the desktop session's end (the session manager
 * asking the program to save before logout) end the program without the quit
 * question: they save nothing, so the store keeps what the last answered quit
 * saved, and a dial in progress hangs up. Any other way out of the event loop
 * goes through the same end.
 */
#include "app/CommandLine.h"
#include "app/GraphicalSession.h"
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
#include "platform/qt/FontConfigPreload.h"
#include "platform/qt/ProcessLocale.h"
#include "platform/qt/QtDialogService.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/TerminationSignals.h"
#include "platform/serial/LazySerialPort.h"
#include "platform/sound/CanberraBeeper.h"
#include "platform/windowing/QtWindowRaiser.h"
#include "services/AppTitle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QScopeGuard>
#include <QSessionManager>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// The exit status of a start that ends here, or nothing when this start is the window.
std::optional<int> handOver(ApplicationBus &bus, const AppRequest &request)
{
    switch (startOrHandOver(bus, request)) {
    case StartDecision::OpenWindow:
        return std::nullopt;
    case StartDecision::HandedOver:
        return 0;
    case StartDecision::NotAnswered:
        break;
    }
    std::fputs("zantorin: the running window did not answer.\n", stderr);
    return 1;
}

int runWindow(int &argc, char **argv, DBusApplicationBus &bus, CommandLine commandLine)
{
    // The fonts' configuration is read while the toolkit connects to the display.
    FontConfigPreload fontConfig;
    QApplication app(argc, argv);
    if (commandLine.outcome == CommandLine::Outcome::Reread) {
        const ActivationToken token = commandLine.request.token;
        commandLine = parseCommandLine(QCoreApplication::arguments(), true);
        if (commandLine.outcome != CommandLine::Outcome::Run)
            return printCommandLineAnswer(commandLine);
        commandLine.request.token = token;
        if (const std::optional<int> status = handOver(bus, commandLine.request))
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
    LazySerialPort serial(settings);
    QtHelpViewer help;
    DBusNotifier notifier;
    PosixFileSystem files;
    const Services services{dialogs, settings, clock,    beeper, events,
                            serial,  help,     notifier, files};

    fontConfig.wait();
    // The phone list is kept in the folder the program is started in.
    Zantorin window(services, QDir::currentPath());
    dialogs.setParentWidget(&window);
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

} // namespace

int main(int argc, char *argv[])
{
    // A save over the file-size limit then fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the first thread, the bus's: the locale is set once, while nothing else runs.
    setProcessLocale();
    // Before Qt: its X11 platform takes the startup id out of the environment.
    const ActivationToken token = launchToken();
    CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    if (commandLine.outcome == CommandLine::Outcome::Print ||
        commandLine.outcome == CommandLine::Outcome::Fail)
        return printCommandLineAnswer(commandLine);
    // Without a display the toolkit would abort; one line says why instead.
    const QString noSession = GraphicalSession::missing(qEnvironmentVariable("QT_QPA_PLATFORM"),
                                                        qEnvironmentVariable("DISPLAY"),
                                                        qEnvironmentVariable("WAYLAND_DISPLAY"));
    if (!noSession.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noSession));
        return 1;
    }
    commandLine.request.token = token;

    // One window per session: a later start leaves its request with the running window and
    // ends. A line with Qt's own options is known only once the toolkit has read them.
    DBusApplicationBus bus(QDBusConnection::sessionBus());
    if (commandLine.outcome == CommandLine::Outcome::Run) {
        if (const std::optional<int> status = handOver(bus, commandLine.request))
            return *status;
    }
    // What the window cannot be made without (memory, a thread) ends this start with a line
    // that says so; the name is let go on the way out.
    try {
        return runWindow(argc, argv, bus, commandLine);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zantorin: the window could not be opened: %s\n", error.what());
        return 1;
    }
}
