/*
 * The entry point of the serial port module (zantorin-serialport.so), which
 * holds QtSerialPort and links Qt SerialPort, so that the program loads them
 * only at the first dial (LazySerialPort). The caller owns the port made.
 */
#include "platform/serial/QtSerialPort.h"

extern "C" Q_DECL_EXPORT SerialPort *zantorin_make_serial_port(const SettingsStore *settings)
{
    return new QtSerialPort(*settings);
}
