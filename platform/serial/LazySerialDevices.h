/*
 * The system's serial devices as the program has them: QtSerialDevices lives
 * in the serial port module (see LazySerialPort), loaded when the Dialing
 * window first lists the ports or checks one. Without the module no port is
 * listed and none opens, and the next use tries again.
 */
#pragma once

#include "platform/modules/ModuleEntry.h"
#include "services/SerialDevices.h"

class LazySerialDevices : public SerialDevices
{
public:
    explicit LazySerialDevices(const QStringList &modulePaths =
                                   programModulePaths(QStringLiteral("zantorin-serialport.so")));
    ~LazySerialDevices() override;
    LazySerialDevices(const LazySerialDevices &) = delete;
    LazySerialDevices &operator=(const LazySerialDevices &) = delete;

    QList<SerialDevice> available() override;
    std::unique_ptr<SerialPort> open(const QString &path, QString *reason) override;

private:
    SerialDevices *devices();

    QStringList m_modulePaths;
    std::unique_ptr<SerialDevices> m_devices;
};
