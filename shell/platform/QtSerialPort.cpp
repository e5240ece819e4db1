/*
 * A port that never opens: open() reports failure, reads come back empty and output is dropped.
 * The settings are held by reference and must outlive it.
 */
#include "shell/platform/QtSerialPort.h"

QtSerialPort::QtSerialPort(const SettingsStore &settings)
    : m_settings(settings)
{}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::open()
{
    return false;
}

void QtSerialPort::discardInput() {}

void QtSerialPort::output(const QByteArray &) {}

int QtSerialPort::inBufferCount()
{
    return 0;
}

QByteArray QtSerialPort::input()
{
    return {};
}

void QtSerialPort::close() {}

bool QtSerialPort::isOpen() const
{
    return false;
}
