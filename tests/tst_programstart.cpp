/*
 * The real program started on a private X server (Xvfb) with its settings
 * file in a temporary directory. Whatever the file is, the main window must
 * be mapped within a second, and the first clock tick must put its caption
 * on it. Seeing a viewable top-level window on a server that has no other client
 * is what "shown" means here; the program needs no help from the test for it.
 */
#include "Sanitizers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Xvfb on the first free display, ended by its pid when the test is done.
class PrivateXServer
{
public:
    bool start()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1024x768x24")});
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n'))
            return false;
        m_display = ':' + number.trimmed();
        m_connection = xcb_connect(m_display.constData(), nullptr);
        return !xcb_connection_has_error(m_connection);
    }

    ~PrivateXServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    QByteArray display() const { return m_display; }

    // The caption of the first viewable top-level window, or nullopt while there is none.
    std::optional<QByteArray> shownWindowTitle() const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, screen->root), nullptr);
        if (!tree)
            return std::nullopt;
        const auto freeTree = qScopeGuard([tree] { std::free(tree); });
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (viewable)
                return title(children[i]);
        }
        return std::nullopt;
    }

private:
    QByteArray title(xcb_window_t window) const
    {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                   nullptr);
        if (!reply)
            return {};
        const QByteArray text(static_cast<const char *>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        return text;
    }

    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
};

enum class Settings { Fifo, LinkToDevZero, HugeValues };

} // namespace

class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shownWhateverTheSettingsFile_data();
    void shownWhateverTheSettingsFile();

private:
    PrivateXServer m_x;
};

void tst_ProgramStart::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (scripts/deps.sh build installs it)");
    QVERIFY(m_x.start());
}

void tst_ProgramStart::shownWhateverTheSettingsFile_data()
{
    QTest::addColumn<Settings>("settings");

    QTest::newRow("FIFO") << Settings::Fifo;
    QTest::newRow("link to /dev/zero") << Settings::LinkToDevZero;
    QTest::newRow("16 MiB alarm text with the alarm caption") << Settings::HugeValues;
}

void tst_ProgramStart::shownWhateverTheSettingsFile()
{
    QFETCH(Settings, settings);

    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config/Zantorin")));
    const QString ini = home.filePath(QStringLiteral("config/Zantorin/Zantorin.ini"));
    switch (settings) {
    case Settings::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0644), 0);
        break;
    case Settings::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
        break;
    case Settings::HugeValues: {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Startup]\nLastOpt=4\nLastnum=555\nLastAlarm=");
        file.write(QByteArray(16 * 1024 * 1024, 'x'));
        file.write("\n");
        break;
    }
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // libxkbcommon-x11 hands strndup() names that are not NUL-terminated, which strndup()
    // allows and AddressSanitizer's strict string checks do not.
    if (addressSanitizer) {
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + QStringLiteral(":strict_string_checks=0"));
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A program that reads without end fails fast here instead of taking the machine's memory.
    // (AddressSanitizer reserves far more address space than that, and needs no such limit.)
    program.setChildProcessModifier([] {
        if (!addressSanitizer) {
            const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
            setrlimit(RLIMIT_AS, &limit);
        }
    });
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(5000);
    });

    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(QStringLiteral(ZANTORIN_PROGRAM), {});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    const bool shown = QTest::qWaitFor([&] { return m_x.shownWindowTitle().has_value(); }, 1000);
    QVERIFY2(shown,
             qPrintable(QStringLiteral("no window after %1 ms; program %2")
                            .arg(sinceStart.elapsed())
                            .arg(program.state() == QProcess::Running ? "running" : "ended")));

    // The first tick (within a second) writes the caption of the default option, the present
    // time, since the file was not read; and the program goes on.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_x.shownWindowTitle().value_or("").startsWith("Time : "); }, 3000));
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"
