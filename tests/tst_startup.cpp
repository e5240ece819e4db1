/*
 * Fills the settings store before the window exists and checks what start-up makes of the values.
 * The lambda handed to TestRig receives the store, so anything written there is in place when the
 * window reads its settings. One table-driven test covers missing, odd and overlong values; the
 * other uses inotify to count how often the settings file is opened.
 */
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"

#include <QLineEdit>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

class tst_Startup : public TestSuite
{
    Q_OBJECT

private slots:
    void restoresSavedSettings_data();
    void restoresSavedSettings();
    void readsTheSettingsFileOnce();
};

void tst_Startup::restoresSavedSettings_data()
{
    QTest::addColumn<QStringList>("stored"); // option, alarm, number; a null text is not stored
    QTest::addColumn<int>("opt");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("number");

    // A default QString is null, which the test takes as "do not store this key", so all three
    // values fall back to their defaults.
    QTest::newRow("empty store") << QStringList{QString(), QString(), QString()} << 1 << "Ptime"
                                 << "   Alarm not set"
                                 << "";
    QTest::newRow("saved values as they were")
        << QStringList{"4", "07:30 PM", "(555) 123-4567"} << 4 << "AT"
        << "07:30 PM"
        << "(555) 123-4567";
    QTest::newRow("texts are not checked") << QStringList{"2", "7:30", " 12 "} << 2 << "Tmer"
                                           << "7:30"
                                           << " 12 ";
    QTest::newRow("option that is no number")
        << QStringList{"abc", QString(), QString()} << 1 << "Ptime"
        << "   Alarm not set"
        << "";
    // A number outside the menu is kept as it is and marks no caption item, whereas a text that is
    // no number falls back to 1.
    QTest::newRow("option out of range") << QStringList{"9", QString(), QString()} << 9 << ""
                                         << "   Alarm not set"
                                         << "";
    // A text box holds 32767 characters; anything longer is a hand edit and counts as missing.
    QTest::newRow("longest texts as they were")
        << QStringList{"4", QString(32767, u'x'), QString(32767, u'5')} << 4 << "AT"
        << QString(32767, u'x') << QString(32767, u'5');
    // 32768 characters is one more than the limit. Only the alarm falls back; the option and the
    // number beside it are still restored.
    QTest::newRow("alarm text too long")
        << QStringList{"4", QString(32768, u'x'), "555"} << 4 << "AT"
        << "   Alarm not set"
        << "555";
    QTest::newRow("number too long")
        << QStringList{"2", "07:30 PM", QString(1000000, u'5')} << 2 << "Tmer"
        << "07:30 PM"
        << "";
}

void tst_Startup::restoresSavedSettings()
{
    QFETCH(QStringList, stored);
    QFETCH(int, opt);
    QFETCH(QString, marked);
    QFETCH(QString, alarm);
    QFETCH(QString, number);

    const QStringList keys{"LastOpt", "LastAlarm", "Lastnum"};
    TestRig rig([&](SettingsStore &store) {
        for (int i = 0; i < keys.size(); ++i) {
            // Tests for null and not for empty, because null stands for a key that is absent from
            // the file.
            if (!stored[i].isNull())
                store.write("Zantorin", "Startup", keys[i], stored[i]);
        }
    });
    QCOMPARE(rig.window->captionOptions().opt, opt);
    QCOMPARE(rig.markedCaptionItems().join(','), marked);
    QCOMPARE(rig.form().Label9->text(), alarm);
    QCOMPARE(rig.form().Text5->text(), number);
    // Start-up writes nothing.
    QCOMPARE(rig.settings.read("Zantorin", "startup", "LastOpt", "<none>"),
             stored[0].isNull() ? QStringLiteral("<none>") : stored[0]);
}

// The three settings come from one reading of the file, not one each.
void tst_Startup::readsTheSettingsFileOnce()
{
    // Non-blocking, so that the reading loop at the end stops with an error once the queue is
    // drained instead of waiting for further events.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watcher >= 0);
    const auto closeWatcher = qScopeGuard([watcher] { close(watcher); });
    TestRig rig([&](SettingsStore &store) {
        store.write("Zantorin", "Startup", "LastOpt", "3");
        store.write("Zantorin", "Startup", "LastAlarm", "07:30 PM");
        store.write("Zantorin", "Startup", "Lastnum", "555");
        // The watch needs an existing file, and it is added after the three writes so that their
        // own opens are not counted.
        const QByteArray path =
            QFile::encodeName(dynamic_cast<IniSettingsStore &>(store).filePath("Zantorin"));
        // Closes are watched too: identical events in a row would be merged into one.
        QVERIFY(inotify_add_watch(watcher, path.constData(), IN_OPEN | IN_CLOSE) >= 0);
    });
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555"));

    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            // Events vary in length: a fixed header followed by len bytes of name. Stepping by the
            // header alone would lose the place if a name were present.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    QCOMPARE(opens, 1);
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
