// The real program under a headless Wayland compositor of the test's own,
// with the client's protocol log read back for the titles it sets. It gets no
// session bus, so each start is its own window, except where a later start is
// to raise it: then both share a private bus.
#include "PrivateBus.h"
#include "ProgramEnvironment.h"

#include "platform/files/IniSettingsStore.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished())
        process.kill();
}

} // namespace

class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionArrivesExactly_data();
    void captionArrivesExactly();
    void raisedWithTheLaunchToken();

private:
    QProcessEnvironment waylandEnvironment(const QString &config, const QString &busAddress) const;

    QTemporaryDir m_runtime; // 0700, as XDG_RUNTIME_DIR must be
    QString m_socket;
    QProcess m_weston;
};

void tst_Wayland::initTestCase()
{
    if (QStandardPaths::findExecutable("weston").isEmpty())
        QSKIP("weston is not installed");
    QVERIFY(m_runtime.isValid());
    m_socket = QStringLiteral("zantorin-%1").arg(QCoreApplication::applicationPid());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start("weston", {"--backend=headless-backend.so", "--socket=" + m_socket,
                              "--idle-time=0", "--no-config"});
    QVERIFY(m_weston.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_runtime.filePath(m_socket)), 20000);
}

void tst_Wayland::cleanupTestCase()
{
    stop(m_weston);
}

void tst_Wayland::captionArrivesExactly_data()
{
    QTest::addColumn<QString>("lastOpt");
    QTest::addColumn<QString>("caption");
    QTest::newRow("title") << "5"
                           << "StopWatch, Timer v1";
    QTest::newRow("alarm not set, blanks kept") << "4"
                                                << "Alarm :    Alarm not set";
    QTest::newRow("empty, from a hand-edited store") << "0"
                                                     << "";
}

void tst_Wayland::captionArrivesExactly()
{
    QFETCH(QString, lastOpt);
    QFETCH(QString, caption);

    QTemporaryDir config;
    IniSettingsStore store(config.path());
    QVERIFY(store.write("Zantorin", "Startup", "LastOpt", lastOpt));

    const QProcessEnvironment env = waylandEnvironment(config.path(), {});
    QProcess program;
    const auto stopProgram = qScopeGuard([&program] { stop(program); });
    program.setProcessEnvironment(env);
    program.start(ZANTORIN_PROGRAM, QStringList());
    QVERIFY(program.waitForStarted());

    // Every set_title the program sends, in order, until the caption has come.
    // Qt sends an unchanged title once; the empty one goes again with every
    // tick, so there the log runs on until a second tick has sent it.
    static const QRegularExpression request(R"re(-> xdg_toplevel@\d+\.set_title\("(.*)"\)$)re");
    QStringList titles;
    QByteArray pending;
    const auto read = [&] {
        pending += program.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch match = request.match(line);
            if (match.hasMatch())
                titles.append(match.captured(1));
        }
        return titles.count(caption) >= (caption.isEmpty() ? 2 : 1);
    };
    QTRY_VERIFY_WITH_TIMEOUT(read(), 20000);

    QCOMPARE(titles.first(), "StopWatch, Timer v1.2");
    // From the first tick on, the caption is the only title that stays.
    const qsizetype first = titles.indexOf(caption);
    for (qsizetype i = first; i < titles.size(); ++i) {
        if (titles.at(i) != caption)
            QCOMPARE(titles.value(i + 1), caption);
    }
    QCOMPARE(titles.last(), caption);
}

QProcessEnvironment tst_Wayland::waylandEnvironment(const QString &config,
                                                    const QString &busAddress) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("WAYLAND_DISPLAY", m_socket);
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("WAYLAND_DEBUG", "client");
    env.insert("DBUS_SESSION_BUS_ADDRESS",
               busAddress.isEmpty() ? unreachableBusAddress(config) : busAddress);
    env.remove("DISPLAY");
    return env;
}

// A later start launched with an activation token hands it over, and the running window
// raises itself with it through Qt's xdg-activation support: where the compositor offers
// the activation global, the token reaches it in an activate request; where it offers none
// (weston before 11), Qt asks for the focus without it, and the window goes on running.
void tst_Wayland::raisedWithTheLaunchToken()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QTemporaryDir config;
    QProcess running;
    const auto stopRunning = qScopeGuard([&running] { stop(running); });
    running.setProcessEnvironment(waylandEnvironment(config.path(), bus.address()));
    running.start(ZANTORIN_PROGRAM, QStringList());
    QVERIFY(running.waitForStarted());
    QByteArray log;
    const auto logged = [&](const QByteArray &what) {
        log += running.readAllStandardError();
        return log.contains(what);
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged("set_title("), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(bus.connect("probe")
                                 .interface()
                                 ->isServiceRegistered("io.github.zantorin.Zantorin")
                                 .value(),
                             20000);

    QTemporaryDir home;
    const auto handOver = [&](const QStringList &arguments, const QString &token) {
        QProcessEnvironment laterEnv = programEnvironment(home.path(), bus.address());
        if (!token.isEmpty())
            laterEnv.insert("XDG_ACTIVATION_TOKEN", token);
        QProcess later;
        later.setProcessEnvironment(laterEnv);
        later.start(ZANTORIN_PROGRAM, arguments);
        return later.waitForFinished(20000) && later.exitStatus() == QProcess::NormalExit
                   ? later.exitCode()
                   : -1;
    };
    QCOMPARE(handOver({"tel:555-1234"}, "token-of-the-launch"), 0);
    // The window carries requests out in the order they came: once the second is answered,
    // the first one's raise has been made.
    QCOMPARE(handOver({}, {}), 0);

    if (logged("\"xdg_activation_v1\""))
        QTRY_VERIFY_WITH_TIMEOUT(logged(".activate(\"token-of-the-launch\", wl_surface@"), 20000);
    QVERIFY2(!logged("wl_display@1.error("), log.right(2000).constData());
    QCOMPARE(running.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_Wayland)
#include "tst_wayland.moc"
