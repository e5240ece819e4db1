/*
 * The program's serial port loads its module at the first opening: before
 * it, neither the module nor Qt SerialPort is in the process; the program
 * finds the module beside itself in its build tree; and a module that cannot
 * be found is a port that cannot be opened, on which every other operation
 * is harmless.
 */
#include "ScriptedModem.h"

#include "platform/files/IniSettingsStore.h"
#include "platform/serial/LazySerialPort.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

namespace {

bool isInProcess(const char *library)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

class tst_LazySerialPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: no other test may have loaded the module before it.
    void moduleLoadsAtTheFirstOpening();
    void missingModuleIsAPortThatCannotOpen();

private:
    QTemporaryDir m_config;
    std::unique_ptr<IniSettingsStore> m_settings;
};

void tst_LazySerialPort::initTestCase()
{
    QVERIFY(m_config.isValid());
    m_settings = std::make_unique<IniSettingsStore>(m_config.path());
}

void tst_LazySerialPort::moduleLoadsAtTheFirstOpening()
{
    ScriptedModem modem;
    if (!modem.isReady())
        QSKIP("no pseudo-terminal");
    QVERIFY(m_settings->write(QStringLiteral("Zantorin"), QStringLiteral("Ports"),
                              QStringLiteral("COM1"), modem.devicePath()));
    // Where the program itself looks, in its build tree.
    const QString programDir = QFileInfo(QStringLiteral(ZANTORIN_PROGRAM)).absolutePath();
    LazySerialPort port(*m_settings, LazySerialPort::modulePaths(programDir));
    QVERIFY(!port.isOpen());
    QCOMPARE(port.inBufferCount(), 0);
    port.close();
    QVERIFY(!port.isLoaded());
    QVERIFY(!isInProcess("libQt6SerialPort.so.6"));

    QVERIFY(port.open());
    QVERIFY(port.isLoaded());
    QVERIFY(isInProcess("libQt6SerialPort.so.6"));
    port.output("AT\r");
    QTRY_COMPARE(modem.received(), QByteArray("AT\r"));
    port.close();
    QVERIFY(!port.isOpen());
}

void tst_LazySerialPort::missingModuleIsAPortThatCannotOpen()
{
    LazySerialPort port(*m_settings, {QStringLiteral("/nonexistent/zantorin-serialport.so")});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not found")));
    QVERIFY(!port.open());
    QVERIFY(!port.isLoaded());
    QVERIFY(!port.isOpen());
    port.output("ATDT555;\r");
    port.discardInput();
    QCOMPARE(port.inBufferCount(), 0);
    QCOMPARE(port.input(), QByteArray());
    port.close();
}

QTEST_GUILESS_MAIN(tst_LazySerialPort)
#include "tst_lazyserialport.moc"
