/*
 * Program start: the Qt services, the main window, and the event loop.
 */
#include "shell/Zantorin.h"
#include "shell/platform/DBusNotifier.h"
#include "shell/platform/IniSettingsStore.h"
#include "shell/platform/QtBeeper.h"
#include "shell/platform/QtDialogService.h"
#include "shell/platform/QtEventLoop.h"
#include "shell/platform/QtHelpViewer.h"
#include "shell/platform/QtSerialPort.h"
#include "shell/platform/QtSystemClock.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A write past the file-size limit must fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // No display name: Qt would add it to every window title.
    QApplication::setApplicationName(QStringLiteral("Zantorin"));

    QtDialogService dialogs(nullptr);
    IniSettingsStore settings(IniSettingsStore::defaultBaseDirectory());
    QtSystemClock clock;
    QtBeeper beeper;
    QtEventLoop events;
    QtSerialPort serial(settings);
    QtHelpViewer help;
    DBusNotifier notifier;
    const Services services{dialogs, settings, clock, beeper, events, serial, help, notifier};

    Zantorin window(services);
    dialogs.setParentWidget(&window);
    window.show();
    return app.exec();
}
