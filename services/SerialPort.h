/*
 * Comm1, the main window's serial port to the modem. The dialer sees exactly
 * these operations; the port's configuration is fixed (9600 baud, no parity,
 * 8 data bits, 1 stop bit, no flow control, DTR raised while open, RTS not
 * raised) and no caller changes it. The Qt implementation lives in
 * platform/serial; the tests use a fake or a pseudo-terminal.
 */
#pragma once

#include <QByteArray>

class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Opens port 1 with the fixed configuration; false when it cannot be opened.
    virtual bool open() = 0;
    // Discards the characters received so far.
    virtual void discardInput() = 0;
    // Queues the bytes for sending, in order, with nothing added.
    virtual void output(const QByteArray &bytes) = 0;
    // How many received bytes are waiting; non-zero means input() has something.
    virtual int inBufferCount() = 0;
    // All waiting received bytes, removed from the buffer.
    virtual QByteArray input() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};
