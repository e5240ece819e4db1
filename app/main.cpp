/*
 * Program start: the command line, and the hand-over to a window that is
 * already running, on a bare bus connection; only a start that is the window
 * loads the window's module (WindowMain), with the Qt services, the main
 * window and the event loop. A start that leaves its request with the running
 * window makes no application object and loads no graphical library.
 *
 * SIGTERM, SIGINT, SIGHUP and the desktop session's end (the session manager
 * asking the program to save before logout) end the program without the quit
 * question: they save nothing, so the store keeps what the last answered quit
 * saved, and a dial in progress hangs up. Any other way out of the event loop
 * goes through the same end.
 */
#include "app/CommandLine.h"
#include "app/OneWindow.h"
#include "app/WindowMain.h"
#include "platform/bus/DBusApplicationBus.h"
#include "platform/qt/ProcessLocale.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <exception>
#include <malloc.h>

namespace {

// The window's module, where an install keeps it, seen from the program's folder; a build
// keeps it at the same place beside its program.
WindowMain loadWindowMain()
{
    const QString programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QByteArray module =
        QFile::encodeName(QDir(programDir).filePath(QStringLiteral(ZANTORIN_WINDOW_MODULE)));
    void *handle = dlopen(module.constData(), RTLD_NOW | RTLD_LOCAL);
    void *entry = handle ? dlsym(handle, "zantorinWindow") : nullptr;
    if (!entry)
        std::fprintf(stderr, "zantorin: the window cannot be loaded: %s\n", dlerror());
    return reinterpret_cast<WindowMain>(entry);
}

} // namespace

int main(int argc, char *argv[])
{
    // A save over the file-size limit then fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // One heap for every thread: the few threads here (the bus's, the font configuration's,
    // the display's) allocate little and seldom at once, and each arena of its own would
    // keep pages of its own.
    mallopt(M_ARENA_MAX, 1);
    // Before the first thread, the bus's: the locale is set once, while nothing else runs.
    setProcessLocale();
    // Before Qt: its X11 platform takes the startup id out of the environment.
    const ActivationToken token = launchToken();
    CommandLine commandLine = parseCommandLine(rawArguments(argc, argv));
    if (commandLine.outcome == CommandLine::Outcome::Print ||
        commandLine.outcome == CommandLine::Outcome::Fail)
        return printCommandLineAnswer(commandLine);
    commandLine.request.token = token;

    // One window per session: a later start leaves its request with the running window and
    // ends; it needs no display of its own. A line with Qt's own options is known only once
    // the toolkit has read them.
    DBusApplicationBus bus(QDBusConnection::sessionBus());
    if (commandLine.outcome == CommandLine::Outcome::Run) {
        if (const std::optional<int> status =
                exitStatusOf(startOrHandOver(bus, commandLine.request)))
            return *status;
    }
    const WindowMain window = loadWindowMain();
    if (!window)
        return 1;
    // What the window cannot be made without (memory, a thread) ends this start with a line
    // that says so; the name is let go on the way out.
    try {
        return window(argc, argv, bus, commandLine);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "zantorin: the window could not be opened: %s\n", error.what());
        return 1;
    }
}
