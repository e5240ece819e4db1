// Dialing through the program's own code against a software modem we did not
// write: two iaxmodem instances paired over IAX2 on 127.0.0.1, no exchange
// between them. Modem A is the program's COM1, reached through a terminal of
// the test's that keeps what the program sends; modem B auto-answers, and the
// test listens on B's device to hear it ring and hang up.
#include "EndProcess.h"
#include "TestSuite.h"

#include "ModemRig.h"
#include "ScriptedModem.h"

#include "dialer/ModemAnswer.h"
#include "dialer/ModemDialer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");

QString iaxmodemProgram()
{
    return QStandardPaths::findExecutable(
        QStringLiteral("iaxmodem"), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin")});
}

// A UDP port nobody on loopback holds right now.
quint16 freeUdpPort()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// One iaxmodem process, started and stopped by its process id.
class IaxModem
{
public:
    IaxModem(const QString &dir, const QString &name, quint16 port, quint16 peerPort)
        : m_config(dir + QLatin1Char('/') + name)
        , m_device(dir + QStringLiteral("/tty") + name)
    {
        QFile config(m_config);
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("device %1\n"
                                    "owner root:root\n"
                                    "mode 660\n"
                                    "port %2\n"
                                    "refresh 0\n"
                                    "server 127.0.0.1:%3\n"
                                    "peername %4\n"
                                    "secret none\n"
                                    "cidname %4\n"
                                    "cidnumber 0\n"
                                    "codec slinear\n")
                         .arg(m_device)
                         .arg(port)
                         .arg(peerPort)
                         .arg(name)
                         .toUtf8());
        config.close();
        // It reads its configuration only as /etc/iaxmodem/<name>; a name that
        // climbs out of there reaches ours, and nothing is written under /etc.
        m_process.setProgram(iaxmodemProgram());
        m_process.setArguments({QStringLiteral("../..") + m_config});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
    }

    ~IaxModem() { endProcess(m_process, 3000); }

    // True once its device node (a link to a /dev/pts slave) is in place.
    bool waitUntilUp()
    {
        if (!m_process.waitForStarted(3000))
            return false;
        return QTest::qWaitFor(
                   [this] {
                       return m_process.state() != QProcess::Running ||
                              QFileInfo(m_device).symLinkTarget().startsWith(
                                  QStringLiteral("/dev/pts/"));
                   },
                   5000) &&
               m_process.state() == QProcess::Running;
    }

    QString device() const { return m_device; }
    QString log() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QString m_config;
    QString m_device;
    QProcess m_process;
};

// The test's own connection to a modem's device, to set it up or to listen to it.
class ModemLine
{
public:
    explicit ModemLine(const QString &device)
    {
        m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_fd, TCSANOW, &raw);
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~ModemLine()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool isOpen() const { return m_fd >= 0; }
    QByteArray heard() const { return m_heard; }
    bool write(const QByteArray &bytes)
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Called with each piece the modem sends, as it arrives.
    std::function<void(const QByteArray &)> onRead;
    bool hears(const QByteArray &text, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return m_heard.contains(text); }, timeoutMs);
    }
    // Sends a command line and waits for the modem's answer to it.
    bool command(const QByteArray &line, const QByteArray &answer = QByteArrayLiteral("OK\r\n"))
    {
        m_heard.clear();
        if (!write(line + '\r'))
            return false;
        return hears(answer);
    }

private:
    void read()
    {
        char buffer[512];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            m_heard.append(buffer, n);
            if (onRead)
                onRead(QByteArray(buffer, n));
        }
    }

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_heard;
};

// Modem A as the program meets it, through a terminal of the test's own in between: the
// bytes pass unchanged both ways, and every byte the program sent is kept, in order.
class ModemTap
{
public:
    explicit ModemTap(const QString &device)
        : m_modem(device)
    {
        QObject::connect(&m_program, &ScriptedModem::bytesReceived, [this] { passOn(); });
        m_modem.onRead = [this](const QByteArray &bytes) { m_program.send({bytes}); };
    }

    bool isReady() const { return m_program.isReady() && m_modem.isOpen(); }
    // Where the program's COM1 points.
    QString devicePath() const { return m_program.devicePath(); }
    QByteArray sent() { return m_program.received(); }

private:
    void passOn()
    {
        // Reading what came makes the terminal report it again.
        if (m_reading)
            return;
        m_reading = true;
        const QByteArray all = m_program.received();
        m_reading = false;
        if (m_modem.write(all.mid(m_passedOn)))
            m_passedOn = all.size();
    }

    ScriptedModem m_program;
    ModemLine m_modem;
    qsizetype m_passedOn = 0;
    bool m_reading = false;
};

} // namespace

class tst_IaxDial : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answeredDialHangsUpTheCall();
    void cancelWhileRingingHangsUp();
    void refusedNumberIsReported();

private:
    // Starts the pair and readies B to answer; A is set up by each test.
    bool startPair();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<IaxModem> m_a;
    std::unique_ptr<IaxModem> m_b;
    std::unique_ptr<ModemLine> m_lineB;
};

void tst_IaxDial::initTestCase()
{
    TestSuite::initTestCase();
    if (iaxmodemProgram().isEmpty())
        QSKIP("iaxmodem is not installed (Debian package iaxmodem; scripts/deps.sh installs it)");
    // It checks its own user at start and refuses anyone else, so no pair can run.
    if (::geteuid() != 0)
        QSKIP("iaxmodem runs only as root; run this test as root to dial through a pair of them");
}

void tst_IaxDial::init()
{
    // A fresh pair for every test: B refuses calls for about 5 s after each hang-up.
    QVERIFY(startPair());
}

void tst_IaxDial::cleanup()
{
    m_lineB.reset();
    m_a.reset();
    m_b.reset();
    m_dir.reset();
}

bool tst_IaxDial::startPair()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/iaxdial-XXXXXX"));
    if (!m_dir->isValid())
        return false;
    const quint16 portA = freeUdpPort();
    quint16 portB = freeUdpPort();
    while (portB == portA)
        portB = freeUdpPort();
    m_b = std::make_unique<IaxModem>(m_dir->path(), QStringLiteral("cfgB"), portB, portA);
    m_a = std::make_unique<IaxModem>(m_dir->path(), QStringLiteral("cfgA"), portA, portB);
    if (!m_b->waitUntilUp() || !m_a->waitUntilUp()) {
        qWarning("iaxmodem did not start:\nA: %s\nB: %s", qPrintable(m_a->log()),
                 qPrintable(m_b->log()));
        return false;
    }
    m_lineB = std::make_unique<ModemLine>(m_b->device());
    return m_lineB->isOpen() && m_lineB->command("ATS0=1");
}

void tst_IaxDial::answeredDialHangsUpTheCall()
{
    {
        // Without class 1, a dial that ends in ';' never answers. Settings
        // outlive the closing of the device, so the program finds A ready.
        ModemLine lineA(m_a->device());
        QVERIFY(lineA.command("AT+FCLASS=1"));
    }
    m_lineB->command("AT"); // start listening afresh
    ModemTap tap(m_a->device());
    QVERIFY(tap.isReady());
    ModemRig rig(tap.devicePath());
    bool rangWhileMessageOpen = false;
    // The user reads the message while B rings, then clicks OK.
    rig.dialogs.whileShowing = [&] { rangWhileMessageOpen = m_lineB->hears("RING"); };

    QVERIFY(rig.dial(QStringLiteral("555-1234"), 15000));
    QCOMPARE(tap.sent(), QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText}); // A answered OK
    QVERIFY(rangWhileMessageOpen);
    QVERIFY2(m_lineB->hears("NO CARRIER"), m_lineB->heard().constData());
    QCOMPARE_LT(m_lineB->heard().indexOf("RING"), m_lineB->heard().indexOf("NO CARRIER"));
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
}

void tst_IaxDial::cancelWhileRingingHangsUp()
{
    {
        // Terse (V0) and without echo (E0): during the dial A says one word,
        // its numeric result "0" once B has answered, and the program does not
        // take that for "OK", so only a cancel can end the wait.
        ModemLine lineA(m_a->device());
        QVERIFY(lineA.command("AT+FCLASS=1"));
        QVERIFY(lineA.command("ATE0V0", "0\r"));
        QVERIFY(lineA.command("AT", "0\r"));
        QCOMPARE(lineA.heard(), QByteArrayLiteral("0\r"));
    }
    m_lineB->command("AT");
    ModemTap tap(m_a->device());
    QVERIFY(tap.isReady());
    ModemRig rig(tap.devicePath());
    // B prints RING the moment the call reaches it, but A learns of B's answer
    // a little later. A hang-up that A executes in between leaves the call up
    // on both sides, and B never hears it end. So the user clicks Cancel once
    // B has rung and A's result has reached the program. A timer looks for
    // that, since A's bytes go to the program and wake only its own wait.
    bool cancelled = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cancelled || !rig.dialer().dialing() || !m_lineB->heard().contains("RING") ||
            rig.dialer().answer().kept().isEmpty())
            return;
        cancelled = true;
        watch.stop();
        rig.form().CancelButton->click();
    });
    watch.start();

    QVERIFY(rig.dial(QStringLiteral("555-1234"), 15000));
    QVERIFY(cancelled);
    QCOMPARE(tap.sent(), QByteArray("ATDT555-1234;\r++++++ATH\r"));
    QVERIFY2(m_lineB->hears("NO CARRIER"), m_lineB->heard().constData());
    QCOMPARE_LT(m_lineB->heard().indexOf("RING"), m_lineB->heard().indexOf("NO CARRIER"));
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QVERIFY(!rig.serial.isOpen());
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
}

// This modem cannot dial parentheses and answers ERROR at once: the user is told so, and the
// call never starts.
void tst_IaxDial::refusedNumberIsReported()
{
    {
        ModemLine lineA(m_a->device());
        QVERIFY(lineA.command("AT+FCLASS=1"));
    }
    m_lineB->command("AT");
    ModemTap tap(m_a->device());
    QVERIFY(tap.isReady());
    ModemRig rig(tap.devicePath());

    QVERIFY(rig.dial(QStringLiteral("(555) 123-4567"), 15000));
    QCOMPARE(tap.sent(), QByteArray("ATDT(555) 123-4567;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{QStringLiteral("The modem answered ERROR.")});
    QVERIFY(!rig.serial.isOpen());
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("(555) 123-4567"));
    QVERIFY(!m_lineB->heard().contains("RING"));
}

QTEST_MAIN(tst_IaxDial)
#include "tst_iaxdial.moc"
