/*
 * The running window brought to the front on X11 for a later start that the
 * desktop launched with a startup id: the real program on an X server of the
 * test's own (no window manager) and a private session bus; the later start
 * is the real program too. The window must carry the launch's id, ask for the
 * focus with the launch's time, end the launch's startup notification, and
 * have the focus.
 */
#include "KillAtEnd.h"
#include "PrivateBus.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class tst_X11Raise : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartRaisesWithItsStartupId_data();
    void laterStartRaisesWithItsStartupId();

private:
    PrivateXServer m_x;
};

void tst_X11Raise::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (scripts/deps.sh test installs it)");
    QVERIFY(m_x.start());
    m_x.watchRoot();
}

void tst_X11Raise::laterStartRaisesWithItsStartupId_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("launcher"); // the part of the id before the time
    QTest::newRow("start without arguments") << QStringList() << "desk-launch-1";
    QTest::newRow("a link, an id that needs quoting")
        << QStringList{"tel:555-1234"} << "desk \"launch\"\\2";
}

void tst_X11Raise::laterStartRaisesWithItsStartupId()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, launcher);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QTemporaryDir home;

    QProcess running;
    running.setProcessEnvironment(
        m_x.environmentFor(programEnvironment(home.path(), bus.address())));
    running.setWorkingDirectory(home.path());
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    running.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY(running.waitForStarted(10000));
    const auto stop = killAtEnd(running);
    QVERIFY(QTest::qWaitFor([&] { return m_x.shownWindow().has_value(); }, 20000));
    const xcb_window_t window = *m_x.shownWindow();
    // Until the name is the running window's, a later start would be a window of its own.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QDBusConnection probe = bus.connect(QStringLiteral("probe"));
            return probe.interface()
                ->isServiceRegistered(QStringLiteral("io.github.zantorin.Zantorin"))
                .value();
        },
        20000));
    const QList<QByteArray> before = m_x.startupMessages();

    // The desktop stamps the id with the time of the click that launched it, an event the
    // running window never saw.
    const std::optional<xcb_timestamp_t> clicked = m_x.serverTime();
    QVERIFY(clicked);
    const QString startupId = launcher + QStringLiteral("_TIME%1").arg(*clicked);
    QProcess later;
    QProcessEnvironment environment = programEnvironment(home.path(), bus.address());
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
    later.setProcessEnvironment(environment);
    later.start(QStringLiteral(ZANTORIN_PROGRAM), arguments);
    QVERIFY(later.waitForFinished(20000));
    QCOMPARE(later.exitCode(), 0);

    QTRY_COMPARE(m_x.property(window, "_NET_STARTUP_ID"), startupId.toUtf8());
    quint32 userTime = 0;
    QTRY_VERIFY(m_x.property(window, "_NET_WM_USER_TIME").size() == 4);
    std::memcpy(&userTime, m_x.property(window, "_NET_WM_USER_TIME").constData(), 4);
    // The launch's time, or a later one of the window's own events since; never an older one.
    QVERIFY2(qint32(userTime - *clicked) >= 0,
             qPrintable(QStringLiteral("%1 before %2").arg(userTime).arg(*clicked)));
    QByteArray quoted = startupId.toUtf8();
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    QTRY_COMPARE(m_x.startupMessages().mid(before.size()),
                 QList<QByteArray>{"remove: ID=\"" + quoted + '"'});
    QTRY_COMPARE(m_x.focus(), window);
    QCOMPARE(running.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_X11Raise)
#include "tst_x11raise.moc"
