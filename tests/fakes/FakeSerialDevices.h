#pragma once

#include "services/SerialDevices.h"

#include <functional>

// Lists the ports it is given. A port opens only through the opener a test hands in (a
// real port on a pseudo-terminal, say); otherwise every device is missing.
class FakeSerialDevices : public SerialDevices
{
public:
    QList<SerialDevice> available() override
    {
        ++listings;
        return ports;
    }
    std::unique_ptr<SerialPort> open(const QString &path, QString *reason) override
    {
        opened.append(path);
        if (opener)
            return opener(path, reason);
        if (reason)
            *reason = QStringLiteral("No such file or directory");
        return nullptr;
    }

    QList<SerialDevice> ports;
    std::function<std::unique_ptr<SerialPort>(const QString &, QString *)> opener;
    QStringList opened;
    int listings = 0;
};
