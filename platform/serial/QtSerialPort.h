/*
 * Comm1 on a real serial device through Qt SerialPort. Port 1 is /dev/ttyS0
 * unless the settings store names another device under section "Ports",
 * key "COM1" (the Dialing window writes it); the key is read at every opening.
 *
 * Sending does not wait for the event loop: the bytes are handed to the
 * device at once, so a hang-up that is followed by closing the port still
 * reaches the modem. A device that goes away while open (a USB modem pulled
 * out) closes the port, so it cannot keep waking the event loop; every later
 * operation is then a harmless no-op.
 *
 * Receiving keeps at most inBufferSize bytes waiting: while nobody reads (a
 * message box is open over the dial's wait) the port takes no more, the
 * device holds or drops the rest, and memory stays flat however much the
 * modem sends. The first bytes, where the modem's answer is, wait for the
 * next read.
 */
#pragma once

#include "services/SerialPort.h"

#include <QSerialPort>

class SettingsStore;

class QtSerialPort : public SerialPort
{
public:
    // The most received bytes the port holds for the dialer to read.
    static constexpr qint64 inBufferSize = 1024;

    explicit QtSerialPort(const SettingsStore &settings);
    // A port on that device alone, whatever the settings name.
    explicit QtSerialPort(const QString &device);
    ~QtSerialPort() override;

    bool open() override;
    void discardInput() override;
    void output(const QByteArray &bytes) override;
    int inBufferCount() override;
    QByteArray input() override;
    void close() override;
    bool isOpen() const override;

    // The device that port 1 names now.
    QString deviceName() const;
    // Why the last opening failed, in the system's words.
    QString openError() const { return m_openError; }

private:
    void onError(QSerialPort::SerialPortError error);
    QString openFailure() const;

    const SettingsStore *m_settings = nullptr;
    const QString m_device;
    QSerialPort m_port;
    QString m_openError;
    bool m_opening = false;
    int m_openings = 0;
};
