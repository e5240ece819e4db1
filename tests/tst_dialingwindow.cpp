/*
 * The Dialing window, offscreen: the port list from a fake enumerator, the
 * modem check against a scripted modem on a pseudo-terminal and against a
 * missing device, the region and prefix as the settings and the locale give
 * them, OK writing exactly the changed keys in one save and Cancel writing
 * nothing, and the window reached and read by keyboard and screen reader.
 */
#include "AccessibleNames.h"
#include "FakeDialogs.h"
#include "FakeNumberPlan.h"
#include "FakeSerialDevices.h"
#include "RecordingSettings.h"
#include "ScriptedModem.h"
#include "TestRig.h"

#include "dialer/DialingWindow.h"
#include "kit/ListControl.h"
#include "platform/serial/QtSerialDevices.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The tests store and read keys under this name, and the window finds what they stored just as
// long as it uses the same one.
const QString app = QStringLiteral("Zantorin");

// Holds a settings store in a temporary directory of its own, the fakes the window works on, and
// the window itself. A test writes the keys it needs, calls open, and then works the form and
// looks at the saves.
struct Fixture
{
    // The locale is fixed to Germany unless a test gives another, so the region DE and its prefix
    // 00 do not depend on the machine that runs the tests.
    explicit Fixture(const QLocale &where = QLocale(QLocale::German, QLocale::Germany))
        : settings(config.path())
        , locale(where)
    {
        // One port has a description and one has none, so both forms of a list line occur.
        devices.ports = {{QStringLiteral("/dev/ttyACM0"), QStringLiteral("U.S.Robotics USB Modem")},
                         {QStringLiteral("/dev/ttyUSB3"), QString()}};
    }

    // The window on what the store holds now; the saves before it are forgotten.
    DialingWindow &open()
    {
        // What a test wrote to prepare the store is dropped here, so settings.saves later holds
        // just what was saved after the window opened.
        settings.saves.clear();
        // A second call replaces the window and destroys the one before it, so a reference to the
        // earlier window or its form must not be used afterwards.
        window = std::make_unique<DialingWindow>(DialingServices{dialogs, settings, devices, plan},
                                                 nullptr, locale, 2000);
        return *window;
    }
    DialingForm &form() { return window->form(); }
    QString read(const char *section, const char *key)
    {
        // The default is a text no test saves, which tells an absent key from one saved empty.
        return settings.read(app, QLatin1String(section), QLatin1String(key),
                             QStringLiteral("(missing)"));
    }

    // Declared before settings, whose constructor needs its path; members are built in the order
    // they are declared.
    QTemporaryDir config;
    RecordingSettings settings;
    FakeDialogs dialogs;
    FakeSerialDevices devices;
    FakeNumberPlan plan;
    QLocale locale;
    // Declared last and so destroyed first, while the dialogs, settings, devices and plan it was
    // given still exist.
    std::unique_ptr<DialingWindow> window;
};

// Looks the region up by the code kept as the entry's data, not by its shown name. A code not in
// the list fails the test, but the check returns from this helper alone, so the caller runs on.
void chooseRegion(QComboBox *list, const QString &code)
{
    const int index = list->findData(code);
    QVERIFY2(index >= 0, qPrintable(code));
    // Setting the index from code sends currentIndexChanged but not activated, so the window has
    // to react to the change of index itself for the prefix to follow here.
    list->setCurrentIndex(index);
}

} // namespace

// Each test builds its own Fixture or TestRig, so no setting or window carries over from one to
// the next.
class tst_DialingWindow : public QObject
{
    Q_OBJECT

private slots:
    void portListFromTheSystem();
    void checkShowsTheModemsAnswer();
    void checkShowsWhyThePortDidNotOpen_data();
    void checkShowsWhyThePortDidNotOpen();
    void regionAndPrefixAsSaved_data();
    void regionAndPrefixAsSaved();
    void prefixFollowsTheRegionUntilEdited();
    void okWritesTheChangedKeysInOneSave_data();
    void okWritesTheChangedKeysInOneSave();
    void okKeepsASavedPrefixAsItIs();
    void okRefusesAPrefixOfLetters();
    void cancelWritesNothing();
    void keyboardAndScreenReader();
    void openedModalFromChangeSettings();
};

void tst_DialingWindow::portListFromTheSystem()
{
    Fixture f;
    // Port 1 is set to the second device listed, so the chosen line must be 1; a window that
    // merely took the first line would fail.
    f.settings.write(app, QStringLiteral("Ports"), QStringLiteral("COM1"),
                     QStringLiteral("/dev/ttyUSB3"));
    f.open();

    QCOMPARE(f.form().PortList->lines(),
             QStringList({"/dev/ttyACM0  U.S.Robotics USB Modem", "/dev/ttyUSB3"}));
    // The port in use is the one chosen, and its device is in the field.
    QCOMPARE(f.form().PortList->selectedLine(), 1);
    QCOMPARE(f.form().DeviceField->text(), QStringLiteral("/dev/ttyUSB3"));

    // Choosing a line puts the device path alone in the field, without the description that stands
    // beside it in the list.
    f.form().PortList->selectLine(0);
    QCOMPARE(f.form().DeviceField->text(), QStringLiteral("/dev/ttyACM0"));
    // Listing opens nothing.
    QCOMPARE(f.devices.opened, QStringList());

    // With no key, port 1 is the first serial device, which need not be listed.
    Fixture bare;
    bare.open();
    // The fallback /dev/ttyS0 is not among the fixture's two ports, so the field shows it while no
    // line is chosen, which the list gives as -1.
    QCOMPARE(bare.form().DeviceField->text(), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(bare.form().PortList->selectedLine(), -1);
}

void tst_DialingWindow::checkShowsTheModemsAnswer()
{
    ScriptedModem modem;
    QVERIFY(modem.isReady());
    // The modem echoes the command, as modems do unless told otherwise.
    modem.whenReceived("AT\r", {"AT\r\r\nOK\r\n"});
    // Declared before the fixture, because the opener below keeps a reference to it and must not
    // outlive it.
    QtSerialDevices real;
    Fixture f;
    // The fake still notes the path in opened, while the real class opens the pseudo-terminal.
    f.devices.opener = [&real](const QString &path, QString *reason) {
        return real.open(path, reason);
    };
    f.open();
    f.form().DeviceField->setText(modem.devicePath());

    QTest::mouseClick(f.form().CheckButton, Qt::LeftButton);

    // The answer arrives through the event loop, so the test waits up to five seconds for the
    // button to come back, which marks the end of the check. The text shown at that moment is
    // printed on failure.
    QTRY_VERIFY2_WITH_TIMEOUT(f.form().CheckButton->isEnabled(),
                              qPrintable(f.form().CheckAnswer->text()), 5000);
    // The modem sent its echo, a blank line and then OK; of these just OK may appear in the
    // answer.
    QCOMPARE(f.form().CheckAnswer->text(),
             QStringLiteral("The modem on %1 answered: OK").arg(modem.devicePath()));
    QCOMPARE(f.devices.opened, QStringList{modem.devicePath()});
    // Asked, never dialed; and the port is let go at once.
    QCOMPARE(modem.received(), QByteArray("AT\r"));
    QVERIFY(!f.window->setup().checking());
    // A check changes no setting.
    QCOMPARE(f.settings.saves, QList<QStringList>());
}

// The first reason is the system's own wording and the second the program's, so the test looks for
// them inside the shown text and ignores case.
void tst_DialingWindow::checkShowsWhyThePortDidNotOpen_data()
{
    QTest::addColumn<bool>("held"); // the device exists and another port has it open
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing device") << false << "No such file or directory";
    QTest::newRow("device in use") << true << "it is in use";
}

void tst_DialingWindow::checkShowsWhyThePortDidNotOpen()
{
    QFETCH(bool, held);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    ScriptedModem modem;
    QVERIFY(modem.isReady());
    // The missing device is a name inside a new, empty directory, so it cannot exist on whatever
    // machine runs the test.
    const QString device = held ? modem.devicePath() : dir.filePath(QStringLiteral("ttyUSB9"));
    QtSerialDevices real;
    QString opening;
    // Keeps the port open until the test ends; the device counts as in use only as long as this
    // object lives. In the other row it is null, which the next line allows.
    const std::unique_ptr<SerialPort> holder = held ? real.open(device, &opening) : nullptr;
    QVERIFY2(!held || holder, qPrintable(opening));
    Fixture f;
    f.devices.opener = [&real](const QString &path, QString *why) { return real.open(path, why); };
    f.open();
    f.form().DeviceField->setText(device);

    QTest::mouseClick(f.form().CheckButton, Qt::LeftButton);

    // Read without waiting: a port that does not open must be reported by the time the click
    // returns.
    const QString shown = f.form().CheckAnswer->text();
    QVERIFY2(shown.startsWith(device + QStringLiteral(" could not be opened: ")),
             qPrintable(shown));
    QVERIFY2(shown.contains(reason, Qt::CaseInsensitive), qPrintable(shown));
    QVERIFY(f.form().CheckButton->isEnabled());
    // The reason belongs in the window's own label, not in a message box.
    QCOMPARE(f.dialogs.shown.size(), 0);
    // Nothing reached the modem of the dial that holds the port.
    QCOMPARE(modem.received(), QByteArray());
}

// The saved region goes before the locale's territory, and the saved prefix before the region's.
// With US and 0011 saved under a German locale, the window shows US and 0011, not DE and 00 or the
// 011 of the US. ZZ stands for no region.
void tst_DialingWindow::regionAndPrefixAsSaved_data()
{
    QTest::addColumn<QString>("region"); // null: no key
    QTest::addColumn<QString>("prefix"); // likewise
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shownRegion");
    QTest::addColumn<QString>("shownPrefix");

    QTest::newRow("the locale's territory")
        << QString() << QString() << u"de_DE"_s << u"DE"_s << u"00"_s;
    QTest::newRow("another locale") << QString() << QString() << u"ja_JP"_s << u"JP"_s << u"010"_s;
    QTest::newRow("the saved region over the locale")
        << u"US"_s << QString() << u"de_DE"_s << u"US"_s << u"011"_s;
    QTest::newRow("a saved prefix over the region's")
        << u"US"_s << u"0011"_s << u"de_DE"_s << u"US"_s << u"0011"_s;
    QTest::newRow("a locale without a territory")
        << QString() << QString() << u"C"_s << u"ZZ"_s << u"00"_s;
    QTest::newRow("no region, as saved")
        << u"ZZ"_s << QString() << u"de_DE"_s << u"ZZ"_s << u"00"_s;
}

void tst_DialingWindow::regionAndPrefixAsSaved()
{
    QFETCH(QString, region);
    QFETCH(QString, prefix);
    QFETCH(QString, locale);
    QFETCH(QString, shownRegion);
    QFETCH(QString, shownPrefix);
    // Braces are needed: with parentheses the line would declare a function f that takes a QLocale
    // named locale.
    Fixture f{QLocale(locale)};
    // A null string means that no key is written at all, which is not the same as writing an empty
    // one.
    if (!region.isNull())
        f.settings.write(app, QStringLiteral("Dialing"), QStringLiteral("Region"), region);
    if (!prefix.isNull())
        f.settings.write(app, QStringLiteral("Dialing"), QStringLiteral("InternationalPrefix"),
                         prefix);
    f.open();

    QCOMPARE(f.form().RegionList->currentData().toString(), shownRegion);
    QCOMPARE(f.form().PrefixField->text(), shownPrefix);
}

// Traces one field through the changes: 00 for DE and ZZ, 011 for US, empty for BR, then 0021 as
// typed, which JP leaves alone, and 00 for GB once it has been emptied.
void tst_DialingWindow::prefixFollowsTheRegionUntilEdited()
{
    Fixture f;
    f.open();
    QCOMPARE(f.form().RegionList->currentText(), QStringLiteral("Germany (DE)"));
    // DE and ZZ both give 00, so the note is what tells a region's own prefix from the one used
    // where there is no region.
    QCOMPARE(f.form().PrefixNote->text(), QStringLiteral("The region dials 00."));
    chooseRegion(f.form().RegionList, QStringLiteral("ZZ"));
    QCOMPARE(f.form().PrefixField->text(), QStringLiteral("00"));
    QCOMPARE(f.form().PrefixNote->text(),
             QStringLiteral("With no region, a \"+\" is dialed as 00."));

    chooseRegion(f.form().RegionList, QStringLiteral("US"));
    QCOMPARE(f.form().PrefixField->text(), QStringLiteral("011"));
    chooseRegion(f.form().RegionList, QStringLiteral("BR"));
    // For a region without one prefix the field is left empty and the note says why, so no prefix
    // is made up.
    QCOMPARE(f.form().PrefixField->text(), QString());
    QVERIFY(f.form().PrefixNote->text().contains(QLatin1String("no single prefix")));

    f.form().PrefixField->setFocus();
    // Typed as keys, because QLineEdit reports textEdited for typing but not for setText, and the
    // prefix has to count as the user's own. Without that JP would bring in its 010.
    QTest::keyClicks(f.form().PrefixField, "0021");
    chooseRegion(f.form().RegionList, QStringLiteral("JP"));
    QCOMPARE(f.form().PrefixField->text(), QStringLiteral("0021"));

    // Emptied, it follows the region again.
    f.form().PrefixField->selectAll();
    // Deleting the selection is an edit as well, and an empty field gives the prefix back to the
    // region.
    QTest::keyClick(f.form().PrefixField, Qt::Key_Backspace);
    chooseRegion(f.form().RegionList, QStringLiteral("GB"));
    QCOMPARE(f.form().PrefixField->text(), QStringLiteral("00"));
}

// Each row lists the changes made before OK and the keys they must save. A value equal to what the
// window would show without a key is no change, so choosing DE or typing 00 under the German
// locale saves nothing.
void tst_DialingWindow::okWritesTheChangedKeysInOneSave_data()
{
    QTest::addColumn<QString>("device"); // empty: left as shown
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("prefix"); // typed over the field; empty: left as shown
    QTest::addColumn<QStringList>("saved");

    QTest::newRow("nothing changed") << ""
                                     << ""
                                     << "" << QStringList();
    QTest::newRow("the device") << "/dev/ttyUSB0"
                                << ""
                                << "" << QStringList{"Ports/COM1=/dev/ttyUSB0"};
    QTest::newRow("the region, its prefix following") << ""
                                                      << "US"
                                                      << "" << QStringList{"Dialing/Region=US"};
    QTest::newRow("the locale's region chosen again") << ""
                                                      << "DE"
                                                      << "" << QStringList();
    QTest::newRow("a prefix of the user's")
        << ""
        << ""
        << "0049" << QStringList{"Dialing/InternationalPrefix=0049"};
    QTest::newRow("the region's own prefix typed is none") << ""
                                                           << ""
                                                           << "00" << QStringList();
    // The saved list is compared in order: the port, the region, the prefix. The prefix 001 is
    // saved because the region chosen here, JP, has 010 of its own.
    QTest::newRow("all three") << "/dev/ttyACM0"
                               << "JP"
                               << "001"
                               << QStringList{"Ports/COM1=/dev/ttyACM0", "Dialing/Region=JP",
                                              "Dialing/InternationalPrefix=001"};
}

void tst_DialingWindow::okWritesTheChangedKeysInOneSave()
{
    QFETCH(QString, device);
    QFETCH(QString, region);
    QFETCH(QString, prefix);
    QFETCH(QStringList, saved);
    Fixture f;
    // What the quit question saves is no business of this window.
    f.settings.writeMany(
        app, {{QStringLiteral("Startup"), QStringLiteral("LastAlarm"), QStringLiteral("07:30 PM")},
              {QStringLiteral("Startup"), QStringLiteral("Lastnum"), QStringLiteral("555-1234")}});
    // Opening clears the record of the preparing write above, so it cannot be counted as a save of
    // the window.
    f.open();
    if (!device.isEmpty())
        f.form().DeviceField->setText(device);
    if (!region.isEmpty())
        chooseRegion(f.form().RegionList, region);
    // Comes after the region, so that selecting the whole field replaces whatever prefix the
    // region has just put there. The keys count as the user's edit, as they would at the keyboard.
    if (!prefix.isEmpty()) {
        f.form().PrefixField->selectAll();
        QTest::keyClicks(f.form().PrefixField, prefix);
    }

    QTest::mouseClick(f.form().OKButton, Qt::LeftButton);

    QCOMPARE(f.window->result(), int(QDialog::Accepted));
    // The outer list has one entry for each save and the inner one the keys in it. Two keys saved
    // one after the other would give two entries and fail; with nothing changed there must be no
    // save at all.
    QCOMPARE(f.settings.saves, saved.isEmpty() ? QList<QStringList>() : QList<QStringList>{saved});
    QCOMPARE(f.read("Startup", "LastAlarm"), QStringLiteral("07:30 PM"));
    QCOMPARE(f.read("Startup", "Lastnum"), QStringLiteral("555-1234"));
    // Was not stored beforehand either, so this shows that OK adds no Startup key of its own.
    QCOMPARE(f.read("Startup", "LastOpt"), QStringLiteral("(missing)"));

    // Opened again, it shows what was saved.
    f.open();
    // The new window reads the store again, so these comparisons cover the way back from the saved
    // keys to the fields. Rows without a device or region must show the defaults.
    QCOMPARE(f.form().DeviceField->text(),
             device.isEmpty() ? QStringLiteral("/dev/ttyS0") : device);
    QCOMPARE(f.form().RegionList->currentData().toString(),
             region.isEmpty() ? QStringLiteral("DE") : region);
    if (!prefix.isEmpty())
        QCOMPARE(f.form().PrefixField->text(), prefix);
}

void tst_DialingWindow::okKeepsASavedPrefixAsItIs()
{
    // Set by hand to what the region dials anyway: nothing the user changed here.
    Fixture f;
    // The value equals the US prefix but the key exists already. Typing a region's own prefix
    // creates no key, and finding one in the store must not rewrite or remove it.
    f.settings.writeMany(
        app, {{QStringLiteral("Dialing"), QStringLiteral("Region"), QStringLiteral("US")},
              {QStringLiteral("Dialing"), QStringLiteral("InternationalPrefix"),
               QStringLiteral("011")}});
    f.open();
    QCOMPARE(f.form().PrefixField->text(), QStringLiteral("011"));

    QTest::mouseClick(f.form().OKButton, Qt::LeftButton);

    QCOMPARE(f.window->result(), int(QDialog::Accepted));
    QCOMPARE(f.settings.saves, QList<QStringList>());
}

void tst_DialingWindow::okRefusesAPrefixOfLetters()
{
    Fixture f;
    f.open();
    f.form().PrefixField->setText(QStringLiteral("00x"));
    // setText sends no textEdited, so the edit handler is called by hand to make the text count as
    // typed.
    f.window->setup().PrefixField_Edit();

    QTest::mouseClick(f.form().OKButton, Qt::LeftButton);

    QCOMPARE(f.dialogs.messageCount(), 1);
    QVERIFY(f.dialogs.messageTexts().first().contains(QLatin1String("must be a number")));
    // The refusal comes before anything is written.
    QCOMPARE(f.settings.saves, QList<QStringList>());
    // A dialog's result starts at 0, the same value as Rejected, so this shows that OK did not
    // accept.
    QCOMPARE(f.window->result(), int(QDialog::Rejected)); // still open, not yet answered
}

// All three settings are changed first, so that there would be something to write if Cancel saved.
void tst_DialingWindow::cancelWritesNothing()
{
    Fixture f;
    f.open();
    f.form().DeviceField->setText(QStringLiteral("/dev/ttyUSB0"));
    chooseRegion(f.form().RegionList, QStringLiteral("US"));
    f.form().PrefixField->setText(QStringLiteral("0011"));

    QTest::mouseClick(f.form().CancelButton, Qt::LeftButton);

    QCOMPARE(f.window->result(), int(QDialog::Rejected));
    QCOMPARE(f.settings.saves, QList<QStringList>());
    // The store is read as well as the record of saves, and the keys must still be absent.
    QCOMPARE(f.read("Ports", "COM1"), QStringLiteral("(missing)"));
    QCOMPARE(f.read("Dialing", "Region"), QStringLiteral("(missing)"));
}

void tst_DialingWindow::keyboardAndScreenReader()
{
    Fixture f;
    DialingWindow &window = f.open();
    window.show();
    // Focus and access keys work in the active window, so the test waits for it before sending any
    // key.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    DialingForm &form = f.form();

    // Tab walks every control once, in reading order.
    const DialThroughForm &through = window.throughForm();
    // The controls for dialing through something else come from a form of their own, but they take
    // their place in the same Tab order, between the prefix and OK.
    const QList<QWidget *> order = {form.PortList,      form.DeviceField,  form.CheckButton,
                                    form.RegionList,    form.PrefixField,  through.ThroughList,
                                    through.LookButton, through.FoundList, form.OKButton,
                                    form.CancelButton};
    // Starts on the first of the ten controls, so nine presses of Tab must end on Cancel.
    form.PortList->setFocus();
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }

    // Each caption's access key reaches its field.
    const QList<QPair<Qt::Key, QWidget *>> keys = {{Qt::Key_S, form.PortList},
                                                   {Qt::Key_D, form.DeviceField},
                                                   {Qt::Key_R, form.RegionList},
                                                   {Qt::Key_I, form.PrefixField}};
    for (const auto &[key, field] : keys) {
        // Focus goes back to OK before each key, so a key that does nothing leaves it there and
        // fails, instead of passing on focus left over from before.
        form.OKButton->setFocus();
        QTest::keyClick(&window, key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    QCOMPARE(AccessibleNames::unnamed(&window), QStringList());
    QCOMPARE(AccessibleNames::nameOf(form.DeviceField), QStringLiteral("Device of port 1"));
    // A drop-down list is read by its choice, and by its caption, which labels it.
    QAccessibleInterface *regions = QAccessible::queryAccessibleInterface(form.RegionList);
    QVERIFY(regions);
    QCOMPARE(regions->text(QAccessible::Value), QStringLiteral("Germany (DE)"));
    bool labelled = false;
    // A control can have several relations of this kind, so the loop goes through them and one
    // that leads to the region's caption is enough.
    for (const auto &[other, relation] : regions->relations(QAccessible::Label))
        labelled = labelled || other->object() == form.RegionLabel;
    QVERIFY(labelled);
    QCOMPARE(AccessibleNames::nameOf(form.PrefixField), QStringLiteral("International prefix"));

    // Enter presses nothing; Esc is Cancel.
    form.DeviceField->setFocus();
    // In a QDialog a push button is auto-default unless told otherwise, and Return in a field
    // would then press it. The window must stay open, so that Return cannot save by accident.
    QTest::keyClick(form.DeviceField, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(f.settings.saves, QList<QStringList>());
}

void tst_DialingWindow::openedModalFromChangeSettings()
{
    TestRig rig;
    rig.window->show();
    QAction *item = rig.form().dialing;
    QCOMPARE(rig.form().Cset->actions().last(), item);
    // Its access key is its own in the menu.
    QList<QChar> keys;
    for (QAction *action : rig.form().Cset->actions()) {
        // Takes the letter after the first ampersand, in lower case, so that S and s count as the
        // same key. Entries without an ampersand are passed over.
        const qsizetype amp = action->text().indexOf(u'&');
        if (amp >= 0)
            keys.append(action->text().at(amp + 1).toLower());
    }
    QCOMPARE(keys.size(), 4);
    // A set drops duplicates, so equal sizes mean that no two entries of the menu share a key.
    QCOMPARE(QSet<QChar>(keys.begin(), keys.end()).size(), keys.size());
    QVERIFY(keys.contains(u'l'));

    // Alt+C opens the menu and L the window, modal; the check answers it with Cancel.
    QString shown;
    bool modal = false;
    // A modal window can run its own event loop inside the key press that opens it, so that the
    // press does not return until the window closes. The timer is therefore started first and
    // looks for the window every 10 ms.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is up or the one on top is of another class,
        // and the timer then simply tries again.
        if (auto *dialog = qobject_cast<DialingWindow *>(QApplication::activeModalWidget())) {
            // Stopped before the window is answered, so that it is answered once.
            answer.stop();
            // Title and modality are copied now, because the dialog may be gone by the time they
            // are compared.
            shown = dialog->windowTitle();
            modal = dialog->isModal();
            dialog->reject();
        }
    });
    answer.start();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    QTest::keyClick(rig.window.get(), Qt::Key_C, Qt::AltModifier);
    // The menu has to be open before L is sent to it, since the key is meant for the menu's entry
    // and not for the window.
    QTRY_VERIFY_WITH_TIMEOUT(rig.form().Cset->isVisible(), 3000);
    QTest::keyClick(rig.form().Cset, Qt::Key_L);
    // The title stays empty until the timer has found the window, so this comparison also waits
    // for the window to appear, up to three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("Dialing"), 3000);
    QVERIFY(modal);
}

QTEST_MAIN(tst_DialingWindow)
#include "tst_dialingwindow.moc"
