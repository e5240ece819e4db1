/*
 * Wires a main window to the real serial port and event loop, and runs a dial attempt to its end
 * under a time limit with two stages.
 */
#include "ModemRig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

ModemRig::ModemRig(const QString &device, Boxes boxes)
    : settings(configDir.path())
    , serial(settings)
    , services{boxes == Boxes::OnScreen ? static_cast<DialogService &>(screenDialogs) : dialogs,
               settings,
               clock,
               beeper,
               events,
               serial,
               help,
               notifier,
               files,
               serialDevices,
               numbers,
               sleep,
               wake}
{
    pointComm1At(device);
    window = std::make_unique<Zantorin>(services, listDir.path());
    screenDialogs.setParentWidget(window.get());
    window->Timer1().stop();
}

void ModemRig::pointComm1At(const QString &device)
{
    settings.write(QStringLiteral("Zantorin"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                   device);
}

bool ModemRig::dial(const QString &number, int timeoutMs)
{
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [this, &timedOut, &deadline] {
        if (!dialer().dialing())
            return;
        // One single-shot timer serves both stages. With the defaults, Cancel is clicked at 5000
        // ms, and if dialing still goes on at about 7000 ms the event loop is ended.
        if (!timedOut) {
            qWarning("The dial was still waiting after %d ms: Cancel is pressed",
                     deadline.interval());
            timedOut = true;
            form().CancelButton->click();
            deadline.start(cancelGraceMs);
            return;
        }
        qWarning("The dial went on after Cancel: the end of the program ends its wait");
        events.endProgram();
    });
    // Has to run before the click: the attempt takes place inside click(), and its event loop
    // delivers the timeout.
    deadline.start(timeoutMs);
    form().Text5->setText(number);
    form().DialButton->click();
    return !timedOut;
}

void ModemRig::clickCancelSoon()
{
    // The click waits for the next run of the event loop, so this is called before dial().
    QTimer::singleShot(0, form().CancelButton, [this] { form().CancelButton->click(); });
}
