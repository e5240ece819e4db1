/*
 * Comm1 on a real serial device through Qt SerialPort. Port 1 is /dev/ttyS0
 * unless the settings store names another device under section "Ports",
 * key "COM1"; the key is read at every opening and never written.
 */
#pragma once

#include "shell/services/SerialPort.h"

class SettingsStore;

class QtSerialPort : public SerialPort
{
public:
    explicit QtSerialPort(const SettingsStore &settings);
    ~QtSerialPort() override;

    bool open() override;
    void discardInput() override;
    void output(const QByteArray &bytes) override;
    int inBufferCount() override;
    QByteArray input() override;
    void close() override;
    bool isOpen() const override;

private:
    const SettingsStore &m_settings;
};
