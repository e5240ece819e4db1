/*
 * The serial devices of the system, for the Dialing window: the ports it can
 * list (with what the system says of each), and a port opened on any device
 * path with Comm1's fixed configuration, for a check of the modem behind it.
 * The dialer itself goes on using Comm1 (SerialPort), which names its device
 * from the settings at every opening. The Qt implementation lives in
 * platform/serial; the tests use a fake or a pseudo-terminal.
 */
#pragma once

#include "services/SerialPort.h"

#include <QList>
#include <QString>

#include <memory>

struct SerialDevice
{
    QString path;        // "/dev/ttyUSB0"
    QString description; // what the system says of it, maybe empty
};

class SerialDevices
{
public:
    virtual ~SerialDevices() = default;

    // The serial ports the system has now, in the order it lists them.
    virtual QList<SerialDevice> available() = 0;
    // A port on the device, open; null when it cannot be opened, with the reason in plain
    // words ("No such file or directory", "Permission denied").
    virtual std::unique_ptr<SerialPort> open(const QString &path, QString *reason) = 0;
};
