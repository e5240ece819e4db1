/*
 * The program as the desktop's handler of phone number links, with the
 * desktop's own tools: this build installed into a temporary prefix whose
 * share/ is XDG_DATA_HOME, xdg-utils asked which program handles tel: links,
 * and xdg-open handed a link, which must land in the running window. The
 * session bus is a private one, whose service directory is the installed
 * one, so that the desktop's way of starting the program by its bus name
 * (DBusActivatable) starts the installed program; started so, in the root
 * folder, it keeps its phone list in the home folder.
 */
#include "FakeWindowRaiser.h"
#include "InstallTree.h"
#include "PrivateBus.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "app/MainForm.h"
#include "app/WindowRequests.h"
#include "platform/bus/DBusApplicationBus.h"
#include "services/AppTitle.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString entryName = desktopId() + QStringLiteral(".desktop");

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// The installed program as the bus starts it for an Activate call to the program's name;
// ended by its pid when this goes, whatever became of the test.
class BusStartedProgram
{
public:
    explicit BusStartedProgram(QDBusConnection &desktop)
    {
        QDBusMessage activate = QDBusMessage::createMethodCall(
            desktopId(), QStringLiteral("/io/github/zantorin/Zantorin"),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
        activate << QVariantMap();
        QDBusPendingCallWatcher watcher(desktop.asyncCall(activate, 30000));
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 30000)) {
            m_error = QStringLiteral("Activate had no answer within 30 s");
            return;
        }
        const QDBusReply<uint> pid = desktop.interface()->servicePid(desktopId());
        if (pid.isValid())
            m_pid = pid.value();
        if (watcher.reply().type() != QDBusMessage::ReplyMessage)
            m_error = watcher.reply().errorMessage();
    }
    ~BusStartedProgram()
    {
        if (m_pid && *m_pid > 0)
            ::kill(pid_t(*m_pid), SIGKILL);
    }
    BusStartedProgram(const BusStartedProgram &) = delete;
    BusStartedProgram &operator=(const BusStartedProgram &) = delete;

    // Empty when the call was answered.
    QString error() const { return m_error; }
    bool hasPid() const { return m_pid.has_value(); }
    uint pid() const { return m_pid.value_or(0); }

private:
    std::optional<uint> m_pid;
    QString m_error;
};

} // namespace

class tst_LinkHandler : public TestSuite
{
    Q_OBJECT

private slots:
    void initTestCase();

    void xdgMimeNamesTheEntry_data();
    void xdgMimeNamesTheEntry();
    void xdgOpenPutsTheNumberInTheRunningWindow();
    void busStartsTheInstalledProgram();
    void busStartKeepsTheListAtHome();

private:
    // Hands the bus what it gives the programs it starts; false when it does not take it.
    bool setActivationEnvironment(QDBusConnection &desktop, const QProcessEnvironment &environment);
    // Runs one of the desktop's tools, while this test's event loop goes on.
    Run runTool(const QString &tool, const QStringList &arguments);
    QProcessEnvironment desktopEnvironment(const QString &busAddress) const;

    std::unique_ptr<InstallTree> m_tree;
    QTemporaryDir m_home;
    QString m_busAddress;
};

void tst_LinkHandler::initTestCase()
{
    for (const char *tool : {"xdg-mime", "xdg-open", "update-desktop-database"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh test installs "
                                            "it)")
                                 .arg(QString::fromLatin1(tool))));
    }
    m_tree = std::make_unique<InstallTree>();
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->error()));
    QVERIFY(m_home.isValid());
    for (const char *dir : {"config", "empty"})
        QVERIFY(QDir(m_home.path()).mkpath(QString::fromLatin1(dir)));
}

QProcessEnvironment tst_LinkHandler::desktopEnvironment(const QString &busAddress) const
{
    QProcessEnvironment environment = programEnvironment(m_home.path(), busAddress);
    // A desktop that knows of nothing but the installed tree.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_tree->path(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_home.filePath(QStringLiteral("empty")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_home.filePath(QStringLiteral("empty")));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
    // xdg-open hands links to programs only where there is a display; the program itself
    // draws offscreen.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.insert(QStringLiteral("PATH"), m_tree->path(QStringLiteral("bin")) + u':' +
                                                   environment.value(QStringLiteral("PATH")));
    environment.remove(QStringLiteral("BROWSER"));
    return environment;
}

// The tool runs in a process group of its own, so that what it starts (xdg-open starts the
// program, and waits for it) is ended with it, by the group's id, whatever the outcome.
Run tst_LinkHandler::runTool(const QString &tool, const QStringList &arguments)
{
    constexpr int endsWithinMs = 15000;
    QProcess process;
    process.setProcessEnvironment(desktopEnvironment(m_busAddress));
    process.setWorkingDirectory(m_home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(tool, arguments);
    Run run;
    if (!process.waitForStarted(10000)) {
        run.output = process.errorString().toUtf8();
        return run;
    }
    const pid_t group = pid_t(process.processId());
    const auto endGroup = qScopeGuard([group] { ::kill(-group, SIGKILL); });
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                         endsWithinMs)) {
        ::kill(-group, SIGKILL);
        process.waitForFinished(5000);
        run.output = tool.toUtf8() + " was still running after " +
                     QByteArray::number(endsWithinMs / 1000) + " s and was ended\n" +
                     process.readAll();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

void tst_LinkHandler::xdgMimeNamesTheEntry_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("offered by its entry") << false;
    QTest::newRow("chosen with xdg-mime default") << true;
}

void tst_LinkHandler::xdgMimeNamesTheEntry()
{
    QFETCH(bool, chosen);

    // Installing a package brings the desktop's cache of entries and their types up to date.
    const Run cache = runTool(QStringLiteral("update-desktop-database"),
                              {m_tree->path(QStringLiteral("share/applications"))});
    QVERIFY2(cache.exitCode == 0, cache.output.constData());
    if (chosen) {
        const Run choose =
            runTool(QStringLiteral("xdg-mime"),
                    {QStringLiteral("default"), entryName, QStringLiteral("x-scheme-handler/tel")});
        QVERIFY2(choose.exitCode == 0, choose.output.constData());
    }

    const Run query =
        runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/tel")});
    QVERIFY2(query.exitCode == 0, query.output.constData());
    QCOMPARE(query.output.trimmed(), entryName.toUtf8());
}

void tst_LinkHandler::xdgOpenPutsTheNumberInTheRunningWindow()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    m_busAddress = bus.address();
    TestRig rig;
    DBusApplicationBus running(bus.connect(QStringLiteral("running")));
    QCOMPARE(running.claim(), ApplicationBus::Claim::First);
    FakeWindowRaiser raiser;
    WindowRequests requests(*rig.window, raiser);
    running.setReceiver([&requests](const AppRequest &request) { requests.handedOver(request); });
    QVERIFY(runTool(QStringLiteral("update-desktop-database"),
                    {m_tree->path(QStringLiteral("share/applications"))})
                .exitCode == 0);

    const Run open = runTool(QStringLiteral("xdg-open"), {QStringLiteral("tel:555-1234")});
    m_busAddress.clear();

    QVERIFY2(open.exitCode == 0, open.output.constData());
    QTRY_COMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    QCOMPARE(raiser.raises.size(), 1);
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(rig.serial.opens, 0);
}

// With no window running, a call to the program's name starts the installed program, which
// takes the name and answers.
void tst_LinkHandler::busStartsTheInstalledProgram()
{
    PrivateBus bus({}, {m_tree->path(QStringLiteral("share/dbus-1/services"))});
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    // What the bus hands to the programs it starts: this test's home, no display of its own.
    const QProcessEnvironment environment = desktopEnvironment(bus.address());
    QVERIFY(setActivationEnvironment(desktop, environment));

    const BusStartedProgram program(desktop);
    QVERIFY2(program.error().isEmpty(), qPrintable(program.error()));
    QVERIFY(program.hasPid());
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(program.pid())).canonicalFilePath(),
             QFileInfo(m_tree->path(QStringLiteral("bin/zantorin"))).canonicalFilePath());

    // It ends as a signalled program does, and lets the name go.
    QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.interface()->isServiceRegistered(desktopId()).value(), 20000);
}

bool tst_LinkHandler::setActivationEnvironment(QDBusConnection &desktop,
                                               const QProcessEnvironment &environment)
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QMap<QString, QString> activation;
    for (const QString &name : {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"),
                                QStringLiteral("XDG_RUNTIME_DIR"),
                                QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY")})
        activation.insert(name, environment.value(name));
    // The sanitizer build's options for a program on an X server (PrivateXServer).
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        activation.insert(QStringLiteral("ASAN_OPTIONS"),
                          environment.value(QStringLiteral("ASAN_OPTIONS")));
    QDBusMessage update = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    update << QVariant::fromValue(activation);
    return desktop.call(update).type() == QDBusMessage::ReplyMessage;
}

// Started by the bus, the program runs in the root folder; "Change No." opens the phone
// list in the home folder all the same.
void tst_LinkHandler::busStartKeepsTheListAtHome()
{
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh test installs "
                                            "it)")
                                 .arg(QString::fromLatin1(tool))));
    }
    PrivateXServer x;
    QVERIFY(x.start());
    PrivateBus bus({}, {m_tree->path(QStringLiteral("share/dbus-1/services"))});
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    QVERIFY(setActivationEnvironment(desktop, x.environmentFor(desktopEnvironment(bus.address()))));
    const QString list = QDir(m_home.path()).filePath(QStringLiteral("Phone.dat"));
    QFile::remove(list);

    const BusStartedProgram program(desktop);
    QVERIFY2(program.error().isEmpty(), qPrintable(program.error()));
    QVERIFY(program.hasPid());
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.pid())).canonicalFilePath(),
             QStringLiteral("/"));

    QTRY_VERIFY_WITH_TIMEOUT(x.shownWindow(), 20000);
    const QString window = QString::number(*x.shownWindow());
    QMainWindow layout;
    MainForm form;
    form.setupUi(&layout);
    const QPoint button = form.Command1->mapTo(form.central, form.Command1->rect().center());
    QProcess click;
    click.setProcessEnvironment(x.environmentFor(QProcessEnvironment::systemEnvironment()));
    // Below the menu bar: the form's own place in the window, counted from its bottom.
    click.start(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    QVERIFY(click.waitForFinished(10000));
    int height = 0;
    for (const QByteArray &line : click.readAllStandardOutput().split('\n')) {
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    QVERIFY(height > 0);
    const int y = height - form.central->minimumHeight() + button.y();
    click.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                            window, QString::number(button.x()), QString::number(y),
                                            QStringLiteral("click"), QStringLiteral("1")});
    QVERIFY(click.waitForFinished(10000));

    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(list), "the phone list was not opened at home", 20000);
    QVERIFY(!QFile::exists(QStringLiteral("/Phone.dat")));

    QCOMPARE(::kill(pid_t(program.pid()), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.interface()->isServiceRegistered(desktopId()).value(), 20000);
}

QTEST_MAIN(tst_LinkHandler)
#include "tst_linkhandler.moc"
