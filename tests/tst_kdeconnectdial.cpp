// Dialing through the user's own phone with KDE Connect: a fake daemon on a private
// session bus with the interfaces of Debian 12's kdeconnect, the phone list it gives, and
// the tel: link a dial hands to the phone's share plugin.
#include "FakeCallBox.h"
#include "FakeKdeConnect.h"
#include "FakeNumberPlan.h"
#include "FakeSerialDevices.h"
#include "ModemRig.h"
#include "PrivateBus.h"
#include "TestSuite.h"
#include "WayRig.h"

#include "app/DialWays.h"
#include "dialer/DialingWindow.h"
#include "kit/ListControl.h"
#include "platform/kdeconnect/KdeConnectDialBackend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {

// Checks dialing through a paired phone against a fake KDE Connect daemon on a private session
// bus. Each test starts the bus, connects the daemon to it under one connection name and the
// program's side under another, then reads the list of phones, clicks through the dialing window
// or dials a number. The outcome is read at both ends: the links the daemon was handed, and the
// messages, settings and stopwatch on the program's side. The bus has to come first, since the
// daemon and the rig both connect through it.
const QString app = QStringLiteral("Zantorin");
const QString pixelId = QStringLiteral("a1b2c3d4_e5f6");

// The two flags are reachable, then paired. Of the five entries only Pixel 7 and the loud name
// pass both flags and have a usable id, so a search must give two lines. The unusable ones stand
// before Pixel 7 so that taking the first entry blindly would fail.
QList<FakePhone> phones()
{
    return {{QStringLiteral("0000offline"), QStringLiteral("Phone in a drawer"), false, true},
            {QStringLiteral("stranger1"), QStringLiteral("Not paired"), true, false},
            {pixelId, QStringLiteral("Pixel 7"), true, true},
            // A name no one should see whole: a line break and far too many letters.
            {QStringLiteral("loud_name"), QStringLiteral("Shouting\nphone") + QString(300, u'x'),
             true, true},
            // Not an id that can be part of an object path: never asked about.
            {QStringLiteral("bad-id"), QStringLiteral("Bad id"), true, true}};
}

struct PhoneRig : WayRig
{
    // The lambda holds the bus by reference, so the bus must outlive the rig; the tests declare it
    // first for that reason.
    explicit PhoneRig(PrivateBus &bus)
        : WayRig(QStringLiteral("kdeconnect"), {},
                 [&bus] { return bus.connect(QStringLiteral("program")); })
    {}
};

} // namespace

class tst_KdeConnectDial : public TestSuite
{
    Q_OBJECT

private slots:
    void pairedReachablePhonesAreListed();
    void phonesAppearInTheDialingWindow();
    void dialSendsTelLinkToThePhone_data();
    void dialSendsTelLinkToThePhone();
    void phoneNotThere_data();
    void phoneNotThere();
};

void tst_KdeConnectDial::pairedReachablePhonesAreListed()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    FakeKdeConnect daemon(bus.connect(QStringLiteral("kdeconnect")), phones());
    // Checked first, so that a daemon that never got onto the bus is not mistaken for a wrong
    // list.
    QVERIFY(daemon.isRegistered());
    PhoneRig phone(bus);

    const QStringList found = phone.ways.found(DialWays::Way::KdeConnect);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.first(), QStringLiteral("Pixel 7 (a1b2c3d4_e5f6)"));
    // The raw name has 314 characters: 14 with the line break, then 300 x. The line break must
    // come out as a space and the whole line must stay under 60.
    QVERIFY2(found.last().startsWith(QLatin1String("Shouting phonexxx")), qPrintable(found.last()));
    QVERIFY2(found.last().size() < 60, qPrintable(found.last()));
}

void tst_KdeConnectDial::phonesAppearInTheDialingWindow()
{
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    FakeKdeConnect daemon(bus.connect(QStringLiteral("kdeconnect")), phones());
    PhoneRig phone(bus);
    FakeSerialDevices devices;
    FakeNumberPlan plan;
    // A serial device is set as well, and the window must still open on kdeconnect.
    phone.rig.pointComm1At(QStringLiteral("/dev/ttyUSB0"));
    DialingWindow window({phone.rig.dialogs, phone.rig.settings, devices, plan, &phone.ways});
    DialThroughForm &f = window.throughForm();
    QCOMPARE(f.ThroughList->currentData().toString(), QStringLiteral("kdeconnect"));

    f.LookButton->click();
    QCOMPARE(f.FoundList->count(), 2);
    QCOMPARE(f.FoundList->text(0), QStringLiteral("Pixel 7 (a1b2c3d4_e5f6)"));
    // Selecting the line puts only the id in the field, without the name and brackets, and that
    // bare id is what OK stores.
    f.FoundList->selectLine(0);
    QCOMPARE(f.IdField->text(), pixelId);
    window.form().OKButton->click();
    QCOMPARE(phone.rig.settings.read(app, QStringLiteral("Dialing"), QStringLiteral("Phone"), {}),
             pixelId);
}

void tst_KdeConnectDial::dialSendsTelLinkToThePhone_data()
{
    QTest::addColumn<QString>("chosen");
    // With no id chosen, the dial must pass over 0000offline and stranger1 and reach Pixel 7, the
    // same phone the second row names.
    QTest::newRow("the first phone") << QString();
    QTest::newRow("the phone by its id") << pixelId;
}

void tst_KdeConnectDial::dialSendsTelLinkToThePhone()
{
    QFETCH(QString, chosen);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    FakeKdeConnect daemon(bus.connect(QStringLiteral("kdeconnect")), phones());
    PhoneRig phone(bus);
    phone.set(QStringLiteral("Phone"), chosen);
    phone.rig.form().Check1->setChecked(true);

    QVERIFY(phone.rig.dial(QStringLiteral("(555) 123-4567")));
    // Exactly one link goes out, with the brackets, space and hyphen stripped from the number.
    QCOMPARE(daemon.shared(), QStringList{"tel:5551234567"});
    QCOMPARE(phone.rig.dialogs.messageTexts(),
             QStringList{"The number went to Pixel 7. Press Call on the phone, then click OK."});
    // The phone's call is timed from the moment the number went to it.
    QCOMPARE(phone.rig.window->stopwatch().runstop, 1);
    // The stripping is for the link only: the window keeps the number as it was typed.
    QCOMPARE(phone.rig.form().Text5->text(), QStringLiteral("(555) 123-4567"));
}

void tst_KdeConnectDial::phoneNotThere_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::newRow("KDE Connect not running")
        << false << QString()
        << "KDE Connect is not running: start it and pair your phone with it.";
    QTest::newRow("the chosen phone is out of reach")
        << true << "0000offline"
        << "The phone 0000offline is not paired or not within reach of KDE Connect.";
}

void tst_KdeConnectDial::phoneNotThere()
{
    QFETCH(bool, running);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    PrivateBus bus;
    QVERIFY2(bus.isRunning(), qPrintable(bus.error()));
    // Left empty in the first row, so the bus runs but no daemon is on it.
    std::optional<FakeKdeConnect> daemon;
    if (running)
        daemon.emplace(bus.connect(QStringLiteral("kdeconnect")), phones());
    PhoneRig phone(bus);
    phone.set(QStringLiteral("Phone"), chosen);

    // The dial returns true in both rows; the failure shows in the message and in a stopwatch that
    // never started.
    QVERIFY(phone.rig.dial(QStringLiteral("555-1234")));
    QCOMPARE(phone.rig.dialogs.messageTexts(), QStringList{message});
    QCOMPARE(phone.rig.window->stopwatch().runstop, 0);
    // Pixel 7 is within reach here, so an empty list proves that a chosen phone is not replaced by
    // another. Without a daemon, the search gives the same message as its only line.
    if (daemon)
        QVERIFY(daemon->shared().isEmpty());
    else
        QCOMPARE(phone.ways.found(DialWays::Way::KdeConnect), QStringList{message});
}

QTEST_MAIN(tst_KdeConnectDial)
#include "tst_kdeconnectdial.moc"
