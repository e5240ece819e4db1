/*
 * Passes each call on to the SerialDevices object that the module makes, which devices() creates
 * on first need and keeps.
 */
#include "platform/serial/LazySerialDevices.h"

namespace {

using MakeDevices = SerialDevices *(*)();

} // namespace

LazySerialDevices::LazySerialDevices(const QStringList &modulePaths)
    : m_modulePaths(modulePaths)
{}

LazySerialDevices::~LazySerialDevices() = default;

SerialDevices *LazySerialDevices::devices()
{
    if (!m_devices) {
        // Without the entry point m_devices stays empty, which is what makes the next call look
        // again.
        if (const auto make = reinterpret_cast<MakeDevices>(
                moduleEntry(m_modulePaths, "zantorin_make_serial_devices")))
            m_devices.reset(make());
    }
    return m_devices.get();
}

QList<SerialDevice> LazySerialDevices::available()
{
    // A non-null answer means m_devices is set, so it can be used directly.
    return devices() ? m_devices->available() : QList<SerialDevice>();
}

std::unique_ptr<SerialPort> LazySerialDevices::open(const QString &path, QString *reason)
{
    if (devices())
        return m_devices->open(path, reason);
    if (reason)
        *reason = QStringLiteral("the program's serial port module could not be loaded");
    return nullptr;
}
