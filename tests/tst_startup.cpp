#include "TestRig.h"

#include "shell/ClickLabel.h"

#include <QLineEdit>
#include <QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QTRY_COMPARE(visibleTopLevelWindows(), QStringList()); }

    void restoresSavedSettings_data();
    void restoresSavedSettings();
};

void tst_Startup::restoresSavedSettings_data()
{
    QTest::addColumn<QStringList>("stored"); // option, alarm, number; a null text is not stored
    QTest::addColumn<int>("opt");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("number");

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
    QTest::newRow("option out of range") << QStringList{"9", QString(), QString()} << 9 << ""
                                         << "   Alarm not set"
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

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
