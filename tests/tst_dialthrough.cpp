// The Dialing window's section on the way a dial goes, offscreen, with a fake finder: the
// way and its keys as saved, Look and the list of what was found, a found id put into its
// field, the fields of each way kept while another is shown, and OK saving the changed
// keys in the window's one save.
#include "AccessibleNames.h"
#include "FakeDialFinder.h"
#include "FakeDialogs.h"
#include "FakeNumberPlan.h"
#include "FakeSerialDevices.h"
#include "RecordingSettings.h"
#include "TestSuite.h"

#include "dialer/DialingWindow.h"
#include "kit/ListControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString app = QStringLiteral("Zantorin");

// One DialingWindow on fakes, built afresh by each test. Saved keys that a test needs go into
// settings before open(); form(), choose() and savedByOk() use the window and so come after it.
// The window is declared last, so it is destroyed before the fakes it was given.
struct Fixture
{
    Fixture()
        : settings(config.path())
    {
        // The port and region sections as saved, so that only this section changes.
        settings.writeMany(
            app, {{QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")},
                  {QStringLiteral("Dialing"), QStringLiteral("Region"), QStringLiteral("DE")}});
        // Each entry pairs an id with the line shown for it. The second line does not contain its
        // id, so a test that picks it proves that the field is filled from the id and not from the
        // text.
        finder.found.insert(QStringLiteral("modemmanager"),
                            {{QStringLiteral("490154203237518"),
                              QStringLiteral("Voice 9000, +15550001111 (490154203237518)")},
                             {QStringLiteral("861234567890123"), QStringLiteral("Other modem")}});
        // These entries have no id: they are lines to read, with nothing to put into a field.
        finder.found.insert(QStringLiteral("sip"),
                            {{QString(), QStringLiteral("baresip at 127.0.0.1:4444")},
                             {QString(), QStringLiteral("sip:me@example.org")}});
    }
    DialingWindow &open()
    {
        // Forgets the saves made while the test was being prepared, so that savedByOk() reports
        // only what came from the window.
        settings.saves.clear();
        window = std::make_unique<DialingWindow>(
            DialingServices{dialogs, settings, devices, plan, &finder}, nullptr,
            QLocale(QLocale::German, QLocale::Germany), 2000);
        return *window;
    }
    DialThroughForm &form() { return window->throughForm(); }
    // Picks by the item's data, the same key that the settings and the finder use, not by its
    // visible text. A failed QVERIFY2 leaves only this function: the test is marked as failed but
    // its caller runs on.
    void choose(const QString &way)
    {
        const int index = form().ThroughList->findData(way);
        QVERIFY2(index >= 0, qPrintable(way));
        form().ThroughList->setCurrentIndex(index);
    }
    // Presses OK: what the window's one save wrote.
    QList<QStringList> savedByOk()
    {
        window->form().OKButton->click();
        return settings.saves;
    }

    // Has to stay above settings, whose constructor takes this directory's path; members are built
    // in the order of their declaration.
    QTemporaryDir config;
    RecordingSettings settings;
    FakeDialogs dialogs;
    FakeSerialDevices devices;
    FakeNumberPlan plan;
    FakeDialFinder finder;
    std::unique_ptr<DialingWindow> window;
};

} // namespace

// Every test makes its own Fixture with its own temporary directory, so no saved key or recorded
// save passes from one test to the next.
class tst_DialThrough : public TestSuite
{
    Q_OBJECT

private slots:

    void serialByDefaultAndNothingSaved();
    void foundModemGoesIntoItsField();
    void eachWayKeepsItsFields();
    void savedWayAndKeysAreShown();
    void cancelWritesNothing();
    void keyboardAndScreenReader();
};

void tst_DialThrough::serialByDefaultAndNothingSaved()
{
    Fixture f;
    f.open();
    // The fixture saves no Through key, so this is the default and not a value read back.
    QCOMPARE(f.form().ThroughList->currentData().toString(), QStringLiteral("serial"));
    // A child's isVisible also depends on its window being shown, which open() does not do.
    // isHidden tells about the field itself.
    QVERIFY(f.form().IdField->isHidden());
    QVERIFY(f.form().DomainField->isHidden());
    f.form().LookButton->click();
    // Look must not ask the finder for serial ports; the list gets a hint instead.
    QCOMPARE(f.finder.asked, QStringList());
    QCOMPARE(f.form().FoundList->lines(),
             QStringList{"The serial ports are listed above, in Port 1."});
    // Even the default way is not written when nobody changed it.
    QCOMPARE(f.savedByOk(), QList<QStringList>());
}

void tst_DialThrough::foundModemGoesIntoItsField()
{
    Fixture f;
    f.open();
    f.choose(QStringLiteral("modemmanager"));
    QVERIFY(!f.form().IdField->isHidden());
    QCOMPARE(f.form().IdLabel->text(), QStringLiteral("&Modem (equipment id):"));
    f.form().LookButton->click();
    QCOMPARE(f.finder.asked, QStringList{"modemmanager"});
    QCOMPARE(f.form().FoundList->lines(),
             QStringList({"Voice 9000, +15550001111 (490154203237518)", "Other modem"}));
    // Lines count from 0, so this picks "Other modem", whose id is then expected in the field.
    f.form().FoundList->selectLine(1);
    QCOMPARE(f.form().IdField->text(), QStringLiteral("861234567890123"));

    // The outer list has a single entry, so both keys must arrive in the same save. The port and
    // the region, which did not change, must not be in it.
    const QList<QStringList> saved{
        {"Dialing/Through=modemmanager", "Dialing/Modem=861234567890123"}};
    QCOMPARE(f.savedByOk(), saved);
    QVERIFY(!f.window->isVisible());
}

void tst_DialThrough::eachWayKeepsItsFields()
{
    Fixture f;
    f.open();
    f.choose(QStringLiteral("sip"));
    QVERIFY(!f.form().DomainField->isHidden());
    f.form().IdField->setText(QStringLiteral("127.0.0.1:5555"));
    f.form().DomainField->setText(QStringLiteral("sip.example.org"));
    f.form().LookButton->click();
    // Lines that only tell something put nothing into the field.
    f.form().FoundList->selectLine(1);
    QCOMPARE(f.form().IdField->text(), QStringLiteral("127.0.0.1:5555"));

    f.choose(QStringLiteral("kdeconnect"));
    // The ways share one IdField. A switch has to put aside the text typed for sip and show the
    // phone's own, still empty here.
    QCOMPARE(f.form().IdField->text(), QString());
    // The lines found for sip must go with the switch, or picking one could fill the field of
    // another way.
    QVERIFY(f.form().FoundList->lines().isEmpty());
    f.form().IdField->setText(QStringLiteral("a1b2c3d4_e5f6"));
    f.choose(QStringLiteral("sip"));
    QCOMPARE(f.form().IdField->text(), QStringLiteral("127.0.0.1:5555"));
    QCOMPARE(f.form().DomainField->text(), QStringLiteral("sip.example.org"));

    // The phone's id is saved although sip is the way chosen in the end: each changed field is
    // written, not just those on show. No Modem key appears, since that field was never touched.
    const QList<QStringList> saved{{"Dialing/Through=sip", "Dialing/Phone=a1b2c3d4_e5f6",
                                    "Dialing/Sip=127.0.0.1:5555",
                                    "Dialing/SipDomain=sip.example.org"}};
    QCOMPARE(f.savedByOk(), saved);
}

void tst_DialThrough::savedWayAndKeysAreShown()
{
    Fixture f;
    // Written before open(), which reads it. The capitals and the blanks around the name must not
    // keep it from matching "kdeconnect".
    f.settings.writeMany(
        app,
        {{QStringLiteral("Dialing"), QStringLiteral("Through"), QStringLiteral(" KDEConnect ")},
         {QStringLiteral("Dialing"), QStringLiteral("Phone"), QStringLiteral("a1b2c3d4_e5f6")}});
    f.open();
    QCOMPARE(f.form().ThroughList->currentData().toString(), QStringLiteral("kdeconnect"));
    QCOMPARE(f.form().IdField->text(), QStringLiteral("a1b2c3d4_e5f6"));
    // The way in force, written another way, is not rewritten by an OK that changes nothing.
    QCOMPARE(f.savedByOk(), QList<QStringList>());
}

void tst_DialThrough::cancelWritesNothing()
{
    Fixture f;
    f.open();
    f.choose(QStringLiteral("sip"));
    f.form().IdField->setText(QStringLiteral("127.0.0.1:5555"));
    f.window->form().CancelButton->click();
    QCOMPARE(f.settings.saves, QList<QStringList>());
    // The fallback comes back only if the key is absent, so this also tells a missing key from one
    // saved empty.
    QCOMPARE(f.settings.read(app, QStringLiteral("Dialing"), QStringLiteral("Through"),
                             QStringLiteral("(missing)")),
             QStringLiteral("(missing)"));
}

void tst_DialThrough::keyboardAndScreenReader()
{
    Fixture f;
    DialingWindow &window = f.open();
    window.show();
    // Access keys and focusWidget() work only in an active window, so the keys have to wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The domain field is hidden for serial, and a hidden field cannot take the focus, so sip is
    // chosen before its key is tried.
    f.choose(QStringLiteral("sip"));

    const QList<QPair<Qt::Key, QWidget *>> keys = {{Qt::Key_T, f.form().ThroughList},
                                                   {Qt::Key_U, f.form().FoundList},
                                                   {Qt::Key_K, f.form().IdField},
                                                   {Qt::Key_A, f.form().DomainField}};
    for (const auto &[key, field] : keys) {
        // Moves the focus away first, so that a key that does nothing cannot pass because its
        // field already had the focus.
        window.form().OKButton->setFocus();
        QTest::keyClick(&window, key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), field);
    }
    window.form().OKButton->setFocus();
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    // An access key presses its button the way a click looks, a moment later.
    QTRY_COMPARE(f.finder.asked, QStringList{"sip"});

    QCOMPARE(AccessibleNames::unnamed(&window), QStringList());
    QCOMPARE(AccessibleNames::nameOf(f.form().DomainField), QStringLiteral("SIP domain"));
    window.reject();
}

QTEST_MAIN(tst_DialThrough)
#include "tst_dialthrough.moc"
