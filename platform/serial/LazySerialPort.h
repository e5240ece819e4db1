/*
 * Comm1 as the program has it: the real port (QtSerialPort) lives in a small
 * module of its own, zantorin-serialport.so, together with Qt SerialPort and
 * the libraries that brings, and this loads the module when a dial first
 * opens the port. Until then every operation answers as a closed port does,
 * and a program that never dials never loads it. A module that cannot be
 * loaded is a port that cannot be opened; the next opening tries again.
 */
#pragma once

#include "services/SerialPort.h"

#include <QString>
#include <QStringList>

#include <memory>

class SettingsStore;

class LazySerialPort : public SerialPort
{
public:
    // The module is looked for in the paths given, first found first; the program's own is
    // under the library folder beside its bin folder, as installed and in its build tree.
    explicit LazySerialPort(const SettingsStore &settings,
                            const QStringList &modulePaths = programModulePaths());
    ~LazySerialPort() override;
    LazySerialPort(const LazySerialPort &) = delete;
    LazySerialPort &operator=(const LazySerialPort &) = delete;

    bool open() override;
    void discardInput() override;
    void output(const QByteArray &bytes) override;
    int inBufferCount() override;
    QByteArray input() override;
    void close() override;
    bool isOpen() const override;

    // Whether the module has been loaded.
    bool isLoaded() const { return m_port != nullptr; }
    // Where a program in programDir looks for the module.
    static QStringList modulePaths(const QString &programDir);
    static QStringList programModulePaths();

private:
    bool load();

    const SettingsStore &m_settings;
    QStringList m_modulePaths;
    std::unique_ptr<SerialPort> m_port;
};
