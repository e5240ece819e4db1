/*
 * The system's serial devices through Qt SerialPort: the ports QSerialPortInfo
 * lists, and a QtSerialPort on any device path.
 */
#pragma once

#include "services/SerialDevices.h"

class QtSerialDevices : public SerialDevices
{
public:
    QList<SerialDevice> available() override;
    std::unique_ptr<SerialPort> open(const QString &path, QString *reason) override;
};
