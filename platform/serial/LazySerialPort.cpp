/*
 * Stands in for the real port and forwards to it once load() has made it. Only open() loads; the
 * other operations test m_port and otherwise answer as closed. The settings store is held by
 * reference and handed on by address, so it must outlive this object.
 */
#include "platform/serial/LazySerialPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const QString moduleFileName = QStringLiteral("zantorin-serialport.so");

using MakePort = SerialPort *(*)(const SettingsStore *);

} // namespace

LazySerialPort::LazySerialPort(const SettingsStore &settings, const QStringList &modulePaths)
    : m_settings(settings)
    , m_modulePaths(modulePaths)
{}

// The port closes with it, so a dial in progress still hangs up.
LazySerialPort::~LazySerialPort() = default;

QStringList LazySerialPort::modulePaths(const QString &programDir)
{
    // For a program in /opt/z/bin the path begins as /opt/z/bin/../ and is cleaned to /opt/z/,
    // followed by the module folder and the file name.
    return {QDir::cleanPath(programDir + QStringLiteral("/../") +
                            QStringLiteral(ZANTORIN_MODULE_DIR "/") + moduleFileName)};
}

QStringList LazySerialPort::programModulePaths()
{
    // The program's folder is known only through the application object; without one the list is
    // empty and load() finds nothing.
    return QCoreApplication::instance() ? modulePaths(QCoreApplication::applicationDirPath())
                                        : QStringList();
}

bool LazySerialPort::load()
{
    if (m_port)
        return true;
    for (const QString &path : std::as_const(m_modulePaths)) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        // The port's code stays for the rest of the program.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        // A file that cannot be loaded or lacks the entry point is reported, and the next path
        // gets its turn.
        const auto make = reinterpret_cast<MakePort>(module.resolve("zantorin_make_serial_port"));
        if (!make) {
            qWarning("zantorin: %s", qPrintable(module.errorString()));
            continue;
        }
        m_port.reset(make(&m_settings));
        // The first module with the entry point decides; later paths are not tried even if it
        // makes no port.
        return m_port != nullptr;
    }
    qWarning("zantorin: the serial port module %s was not found", qPrintable(moduleFileName));
    return false;
}

bool LazySerialPort::open()
{
    return load() && m_port->open();
}

void LazySerialPort::discardInput()
{
    if (m_port)
        m_port->discardInput();
}

void LazySerialPort::output(const QByteArray &bytes)
{
    if (m_port)
        m_port->output(bytes);
}

int LazySerialPort::inBufferCount()
{
    return m_port ? m_port->inBufferCount() : 0;
}

QByteArray LazySerialPort::input()
{
    return m_port ? m_port->input() : QByteArray();
}

void LazySerialPort::close()
{
    if (m_port)
        m_port->close();
}

bool LazySerialPort::isOpen() const
{
    return m_port && m_port->isOpen();
}
