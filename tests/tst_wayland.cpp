// The real program under a headless Wayland compositor of the test's own,
// with the client's protocol log read back for the titles it sets. It gets no
// session bus, so each start is its own window.
#include "ProgramEnvironment.h"

#include "shell/platform/IniSettingsStore.h"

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

private:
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

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("WAYLAND_DISPLAY", m_socket);
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("WAYLAND_DEBUG", "client");
    env.insert("DBUS_SESSION_BUS_ADDRESS", unreachableBusAddress(config.path()));
    env.remove("DISPLAY");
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

QTEST_GUILESS_MAIN(tst_Wayland)
#include "tst_wayland.moc"
