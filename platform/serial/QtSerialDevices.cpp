/*
 * Lists the system's ports as path and description, and opens a path by returning a port that is
 * already open.
 */
#include "platform/serial/QtSerialDevices.h"

#include "platform/serial/QtSerialPort.h"

#include <QSerialPortInfo>

QList<SerialDevice> QtSerialDevices::available()
{
    QList<SerialDevice> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        QString description = port.description();
        // "Acme" with "USB Modem" gives "Acme USB Modem"; "Acme Modem" stays as it is, and an
        // empty description becomes "Acme".
        if (!port.manufacturer().isEmpty() && !description.contains(port.manufacturer()))
            description = description.isEmpty() ? port.manufacturer()
                                                : port.manufacturer() + u' ' + description;
        devices.append({port.systemLocation(), description});
    }
    return devices;
}

std::unique_ptr<SerialPort> QtSerialDevices::open(const QString &path, QString *reason)
{
    auto port = std::make_unique<QtSerialPort>(path);
    if (port->open())
        return port;
    // Copied out now, because the failed port is destroyed on return.
    if (reason)
        *reason = port->openError();
    return nullptr;
}
