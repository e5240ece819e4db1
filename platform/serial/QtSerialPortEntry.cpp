/*
 * The entry points of the serial port module (zantorin-serialport.so), which
 * holds QtSerialPort and QtSerialDevices and links Qt SerialPort, so that the
 * program loads them only at the first dial (LazySerialPort) or the first look
 * at the system's ports (LazySerialDevices). The caller owns what is made.
 */
#include "platform/serial/QtSerialDevices.h"
#include "platform/serial/QtSerialPort.h"

extern "C" Q_DECL_EXPORT SerialPort *zantorin_make_serial_port(const SettingsStore *settings)
{
    return new QtSerialPort(*settings);
}

extern "C" Q_DECL_EXPORT SerialDevices *zantorin_make_serial_devices()
{
    return new QtSerialDevices;
}
