/*
 * The order of the real program's start, seen by a probe preloaded into it
 * (tests/probes/StartOrderProbe.cpp): the locale is set before the first
 * thread starts, so no setlocale() runs beside another thread; and a main
 * window that cannot be made (its constructor throws) ends the start with a
 * line that says so and status 1, not std::terminate, and lets the program's
 * name on the bus go, so that the next start is a window of its own.
 */
#include "KillAtEnd.h"
#include "PrivateBus.h"
#include "ProgramEnvironment.h"
#include "Sanitizers.h"

#include "services/AppTitle.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QProcessEnvironment probedEnvironment(const QTemporaryDir &home, const QString &busAddress)
{
    QProcessEnvironment environment = programEnvironment(home.path(), busAddress);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_ORDER_PROBE));
    environment.insert(QStringLiteral("ZANTORIN_PROBE_LOG"), home.filePath(QStringLiteral("log")));
    return environment;
}

QStringList logLines(const QTemporaryDir &home)
{
    QFile log(home.filePath(QStringLiteral("log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_StartOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void localeIsSetBeforeAnyThread();
    void windowThatCannotBeMadeEndsTheStart();
};

void tst_StartOrder::initTestCase()
{
    // The sanitizers' runtime has to come first in the process; a preloaded library would not.
    if (addressSanitizer)
        QSKIP("the probe cannot be preloaded under AddressSanitizer");
}

void tst_StartOrder::localeIsSetBeforeAnyThread()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QTemporaryDir home;
    QProcess window;
    window.setProcessEnvironment(probedEnvironment(home, bus.address()));
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY(window.waitForStarted(10000));
    const auto stop = killAtEnd(window);

    QTRY_VERIFY_WITH_TIMEOUT(
        bus.connect(QStringLiteral("probe")).interface()->isServiceRegistered(desktopId()).value(),
        20000);
    // A hand-over is answered from the window's event loop: by then its start is behind it.
    QProcess later;
    later.setProcessEnvironment(programEnvironment(home.path(), bus.address()));
    later.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY2(later.waitForFinished(20000), "the hand-over did not end");
    QCOMPARE(later.exitCode(), 0);
    window.terminate();
    QVERIFY(window.waitForFinished(10000));

    const QStringList lines = logLines(home);
    const qsizetype firstThread = lines.indexOf(QStringLiteral("thread"));
    QVERIFY2(firstThread > 0, qPrintable(lines.join(u'\n')));
    for (qsizetype i = firstThread; i < lines.size(); ++i)
        QVERIFY2(!lines.at(i).startsWith(QLatin1String("setlocale")),
                 qPrintable(QStringLiteral("after the first thread: ") + lines.at(i)));
    // LC_ALL from the environment, before any thread.
    QCOMPARE(lines.first(), QStringLiteral("setlocale 6 "));
}

void tst_StartOrder::windowThatCannotBeMadeEndsTheStart()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QTemporaryDir home;
    QProcessEnvironment environment = probedEnvironment(home, bus.address());
    environment.insert(QStringLiteral("ZANTORIN_PROBE_FAIL"), QStringLiteral("1"));
    QProcess start;
    start.setProcessEnvironment(environment);
    start.start(QStringLiteral(ZANTORIN_PROGRAM), {QStringLiteral("tel:555-1234")});
    QVERIFY(start.waitForFinished(20000));

    const QByteArray errors = start.readAllStandardError();
    QCOMPARE(start.exitStatus(), QProcess::NormalExit);
    QCOMPARE(start.exitCode(), 1);
    QVERIFY2(errors.contains("zantorin: the window could not be opened: std::bad_alloc"),
             errors.constData());
    QVERIFY2(
        !bus.connect(QStringLiteral("probe")).interface()->isServiceRegistered(desktopId()).value(),
        "the name is still held");
}

QTEST_GUILESS_MAIN(tst_StartOrder)
#include "tst_startorder.moc"
