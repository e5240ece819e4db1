#include "platform/serial/QtSerialPort.h"

#include "services/SettingsNames.h"
#include "services/SettingsStore.h"

#include <QFileInfo>

QtSerialPort::QtSerialPort(const SettingsStore &settings)
    : m_settings(&settings)
{
    m_port.setReadBufferSize(inBufferSize);
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

QtSerialPort::QtSerialPort(const QString &device)
    : m_device(device)
{
    m_port.setReadBufferSize(inBufferSize);
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

QtSerialPort::~QtSerialPort()
{
    close();
}

QString QtSerialPort::deviceName() const
{
    if (!m_settings)
        return m_device;
    const SettingsKey &port = SettingsNames::portKey;
    return m_settings->read(SettingsNames::application, port.section, port.key, port.defaultValue);
}

bool QtSerialPort::open()
{
    // One dial at a time: a port that is open is busy.
    if (m_port.isOpen())
        return false;
    m_port.setPortName(deviceName());
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    m_opening = true;
    ++m_openings;
    const bool opened = m_port.open(QIODevice::ReadWrite);
    m_openError = opened ? QString() : openFailure();
    if (opened) {
        // A pseudo-terminal or a USB adapter without modem lines refuses these;
        // that is no reason to give up the port, so the outcome is not looked at.
        m_port.setDataTerminalReady(true);
        m_port.setRequestToSend(false);
    }
    m_port.clearError();
    m_opening = false;
    return opened;
}

QString QtSerialPort::openFailure() const
{
    // A device that this user may open, and that still does not open, is held by another
    // port: Qt then reports its lock as a permission error, or nothing at all.
    const QSerialPort::SerialPortError error = m_port.error();
    const QFileInfo device(m_port.portName().startsWith(u'/')
                               ? m_port.portName()
                               : QStringLiteral("/dev/") + m_port.portName());
    const bool mayOpen = device.exists() && device.isReadable() && device.isWritable();
    if (mayOpen && (error == QSerialPort::NoError || error == QSerialPort::UnknownError ||
                    error == QSerialPort::PermissionError))
        return QStringLiteral("it is in use, by a dial under way or another program");
    return m_port.errorString();
}

void QtSerialPort::discardInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void QtSerialPort::output(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return;
    m_port.write(bytes);
    m_port.flush();
}

int QtSerialPort::inBufferCount()
{
    return m_port.isOpen() ? int(m_port.bytesAvailable()) : 0;
}

QByteArray QtSerialPort::input()
{
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

void QtSerialPort::close()
{
    if (!m_port.isOpen())
        return;
    m_port.flush();
    m_port.close();
}

bool QtSerialPort::isOpen() const
{
    return m_port.isOpen();
}

void QtSerialPort::onError(QSerialPort::SerialPortError error)
{
    // A device that has gone (a USB modem pulled out) makes every read fail
    // at once, reported as a resource or a read error depending on what the
    // system said last. Its descriptor can only fail again, so the port lets
    // it go; later, not here, since the port may be inside its own read handler.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!gone || m_opening || !m_port.isOpen())
        return;
    const int opening = m_openings;
    QMetaObject::invokeMethod(
        &m_port,
        [this, opening] {
            if (opening == m_openings && m_port.isOpen())
                m_port.close();
        },
        Qt::QueuedConnection);
}
