/*
 * The wake helper as a program: it takes one time in the future, at most
 * eight days ahead, and refuses anything else; it sets the timer that wakes
 * the computer and exits when it fires; without the capability it says so in
 * its exit status; and it ends when the program that started it ends. A run
 * as root has the capability without the file's; the test runs the helper as
 * nobody for a run without it.
 *
 * And the program's side of it: whether the helper may wake this computer,
 * read from its file's capability, said once on standard error where it may
 * not; the helper started with the time, and ended by a cancel.
 */
#include "platform/wake/HelperWakeAlarm.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString helper = QStringLiteral(ZANTORIN_WAKE);
constexpr int refused = 2;
constexpr int noCapability = 3;
constexpr uid_t nobody = 65534;

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

struct Run
{
    bool finished = false;
    int status = -1;
    QString error;
};

// Runs the helper to its end, as the given user, for at most a few seconds.
Run run(const QStringList &arguments, uid_t user = geteuid(), int waitMs = 5000)
{
    QProcess process;
    process.setProgram(helper);
    process.setArguments(arguments);
    if (user != geteuid())
        process.setChildProcessModifier([user] {
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
                _exit(127);
        });
    process.start();
    Run result;
    if (!process.waitForStarted(5000)) {
        result.error = process.errorString();
        return result;
    }
    result.finished = process.waitForFinished(waitMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
        result.error = QStringLiteral("still running after %1 ms").arg(waitMs);
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool holdsTimer(pid_t pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fd.filePath()).contains(QLatin1String("timerfd")))
            return true;
    return false;
}

} // namespace

class tst_WakeHelper : public QObject
{
    Q_OBJECT

private slots:
    void refusesArguments_data();
    void refusesArguments();
    void firesAtTheTime();
    void withoutTheCapability();
    void endsWithItsParent();

    void capabilityAttribute_data();
    void capabilityAttribute();
    void canWakeWithTheBuildsHelper();
    void cannotWakeSaidOnce();
    void wakeStartsTheHelperAndCancelEndsIt();
};

void tst_WakeHelper::refusesArguments_data()
{
    QTest::addColumn<QStringList>("arguments");

    const QString soon = QString::number(nowSeconds() + 60);
    QTest::newRow("none") << QStringList();
    QTest::newRow("two") << QStringList{soon, soon};
    QTest::newRow("empty") << QStringList{QString()};
    QTest::newRow("garbage") << QStringList{"tomorrow"};
    QTest::newRow("a sign") << QStringList{"+" + soon};
    QTest::newRow("a blank") << QStringList{" " + soon};
    QTest::newRow("a fraction") << QStringList{soon + ".5"};
    QTest::newRow("negative") << QStringList{"-" + soon};
    QTest::newRow("past") << QStringList{QString::number(nowSeconds() - 1)};
    QTest::newRow("long past") << QStringList{"0"};
    QTest::newRow("over eight days") << QStringList{QString::number(nowSeconds() + 8 * 86400 + 60)};
    QTest::newRow("beyond any clock") << QStringList{"99999999999999999999999"};
}

void tst_WakeHelper::refusesArguments()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.error));
    QCOMPARE(result.status, refused);
}

void tst_WakeHelper::firesAtTheTime()
{
    if (geteuid() != 0)
        QSKIP("setting a timer that wakes the computer needs root or the file's capability");
    const qint64 at = nowSeconds() + 2;
    const Run result = run({QString::number(at)}, 0, 10000);
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(result.finished, qPrintable(result.error));
    QCOMPARE(result.status, 0);
    QVERIFY2(ended >= at * 1000, "the helper ended before its time");
    qInfo("the helper ended %lld ms after its time", ended - at * 1000);
}

void tst_WakeHelper::withoutTheCapability()
{
    if (geteuid() != 0 && geteuid() != nobody)
        QSKIP("runs as root, which can become nobody, or as nobody");
    const Run result = run({QString::number(nowSeconds() + 60)}, nobody);
    QVERIFY2(result.finished, qPrintable(result.error));
    QCOMPARE(result.status, noCapability);
}

void tst_WakeHelper::endsWithItsParent()
{
    if (geteuid() != 0)
        QSKIP("a helper that can set its timer needs root or the file's capability");
    // A parent of the test's own starts the helper, eight days ahead (the most it takes), and
    // is then ended; as the subreaper this test gets the orphaned helper and sees how it ended.
    QVERIFY(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
    const QByteArray program = helper.toLocal8Bit();
    const QByteArray at = QByteArray::number(nowSeconds() + 8 * 86400);
    int pipeFds[2];
    QVERIFY(pipe(pipeFds) == 0);
    const pid_t parent = fork();
    QVERIFY(parent >= 0);
    if (parent == 0) {
        const pid_t child = fork();
        if (child == 0) {
            execl(program.constData(), program.constData(), at.constData(), nullptr);
            _exit(127);
        }
        if (write(pipeFds[1], &child, sizeof child) != sizeof child)
            _exit(1);
        pause();
        _exit(0);
    }
    close(pipeFds[1]);
    pid_t helperPid = 0;
    const bool told = read(pipeFds[0], &helperPid, sizeof helperPid) == sizeof helperPid;
    close(pipeFds[0]);
    QVERIFY(told && helperPid > 0);
    // Its timer is set once it holds a timerfd, and by then it watches its parent.
    QTRY_VERIFY2_WITH_TIMEOUT(holdsTimer(helperPid), "the helper set no timer", 5000);
    kill(parent, SIGKILL);
    int status = 0;
    QCOMPARE(waitpid(parent, &status, 0), parent);
    bool ended = false;
    const auto reaped = [&] {
        ended = ended || waitpid(helperPid, &status, WNOHANG) == helperPid;
        return ended;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(reaped(), "the helper outlived its parent", 5000);
    // Ended by the signal, so it had taken the argument and was waiting for its time.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGTERM);
}

void tst_WakeHelper::capabilityAttribute_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<bool>("grants");

    // Little-endian words: the magic with its flags, then permitted and inheritable, low
    // 32 capabilities first; revision 3 adds the owner of the namespace.
    const auto words = [](std::initializer_list<quint32> values) {
        QByteArray bytes;
        for (quint32 v : values)
            for (int i = 0; i < 4; ++i)
                bytes.append(char((v >> (8 * i)) & 0xff));
        return bytes;
    };
    const quint32 wakeBit = 1u << (35 - 32);
    QTest::newRow("cap_wake_alarm=ep") << words({0x02000001, 0, 0, wakeBit, 0}) << true;
    QTest::newRow("revision 3") << words({0x03000001, 0, 0, wakeBit, 0, 0}) << true;
    QTest::newRow("not effective") << words({0x02000000, 0, 0, wakeBit, 0}) << false;
    QTest::newRow("inheritable only") << words({0x02000001, 0, 0, 0, wakeBit}) << false;
    QTest::newRow("another capability") << words({0x02000001, 1u << 12, 0, 0, 0}) << false;
    QTest::newRow("revision 1") << words({0x01000001, 0, 0}) << false;
    QTest::newRow("cut short") << words({0x02000001, 0, 0}) << false;
    QTest::newRow("none") << QByteArray() << false;
}

void tst_WakeHelper::capabilityAttribute()
{
    QFETCH(QByteArray, attribute);
    QFETCH(bool, grants);
    QCOMPARE(HelperWakeAlarm::grantsWakeAlarm(attribute), grants);
}

void tst_WakeHelper::canWakeWithTheBuildsHelper()
{
    // The build's helper has no capability in its file; root holds it itself.
    HelperWakeAlarm wake(helper);
    QCOMPARE(wake.canWake(), geteuid() == 0);
}

void tst_WakeHelper::cannotWakeSaidOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString said = dir.filePath("stderr");
    const int saved = dup(STDERR_FILENO);
    const int file = open(QFile::encodeName(said).constData(), O_WRONLY | O_CREAT, 0600);
    QVERIFY(saved >= 0 && file >= 0);
    dup2(file, STDERR_FILENO);
    close(file);
    {
        HelperWakeAlarm wake(dir.filePath("zantorin-wake"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!wake.canWake());
    }
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile log(said);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QCOMPARE(text.count('\n'), 1);
    QVERIFY2(text.startsWith("zantorin: cannot wake this computer"), text.constData());
}

void tst_WakeHelper::wakeStartsTheHelperAndCancelEndsIt()
{
    // A stand-in that tells its argument and its pid, then waits as the helper does.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString told = dir.filePath("told");
    QFile script(dir.filePath("zantorin-wake"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$# $1 $$\" > '%1.new' && mv '%1.new' '%1'\n"
                                "exec sleep 60\n")
                     .arg(told)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QDateTime at = QDateTime::currentDateTime().addSecs(3600);
    HelperWakeAlarm wake(script.fileName());
    QVERIFY(wake.wakeAt(at));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(told), 5000);
    QFile answer(told);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    const QList<QByteArray> words = answer.readAll().trimmed().split(' ');
    QCOMPARE(words.value(0), "1");
    QCOMPARE(words.value(1), QByteArray::number(at.toSecsSinceEpoch()));
    const pid_t pid = words.value(2).toInt();
    QVERIFY(pid > 0);
    QCOMPARE(kill(pid, 0), 0);
    wake.cancel();
    QVERIFY2(kill(pid, 0) != 0, "the helper runs on after the cancel");
}

QTEST_GUILESS_MAIN(tst_WakeHelper)
#include "tst_wakehelper.moc"
