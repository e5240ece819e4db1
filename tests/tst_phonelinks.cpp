/*
 * Phone number links and numbers to dial at once, as the window takes them:
 * a link's number lands in the number box with the focus on Dial and is never
 * dialed by itself; --dial's number is dialed; a refused one says why and
 * changes nothing; and one that comes during a dial waits for that dial to
 * end, leaving it untouched. Refusals that come while a box is open never
 * open a box inside it: the refusal box takes the last text and the count,
 * and under another modal window refusals and numbers to dial wait for it.
 */
#include "TableRow.h"
#include "TestRig.h"

#include "dialer/PhoneLinks.h"
#include "services/AppTitle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The box a dial ends with once the modem has answered "OK". A test that finds this text in
// messageTexts() knows the dial went through; a cancelled dial opens no box, and one answered
// "BUSY" opens another.
const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");
// Expected for a link of another scheme, such as sip: or file:, whatever follows the colon.
const QString notTelText = QStringLiteral("Only tel: links hold a phone number to dial.");
// Expected for letters in a number, by either way in: the link "tel:1-800-FLOWERS" and the plain
// "555-FLOWERS" handed to dial() are refused with the same words.
const QString notDialableText =
    QStringLiteral("This phone number cannot be dialed: only digits, blanks, \"-\", \".\", \"(\", "
                   "\")\" and a leading \"+\" can be.");

// Builds the function that fills a rig's settings before its window reads them. The prefix is
// captured by value, so the function can still be run after the caller's string is gone.
TestRig::Seed prefixSeed(const QString &prefix)
{
    return [prefix](SettingsStore &store) {
        // isNull() and not isEmpty(): a null prefix writes no key, while "" writes an empty one.
        // The tables have a row for each case, and isEmpty() would make the two rows test the same
        // thing.
        if (!prefix.isNull())
            store.write(QStringLiteral("Zantorin"), QStringLiteral("Dialing"),
                        QStringLiteral("InternationalPrefix"), prefix);
    };
}

// The modem answers "OK" at the first wait of a dial; before it does, during runs.
void answerAtFirstWait(TestRig &rig, const std::function<void()> &during = {})
{
    // The handler stays in the rig after this function returns, so "during" is copied into it; a
    // reference would dangle, above all for the default argument. The rig is held by reference and
    // has to outlive its own handler.
    rig.events.onYield = [&rig, during] {
        // The handler may run at later waits of the same dial too. Without this test "during"
        // would run again and a second "OK" would be queued.
        if (rig.events.waits != 1)
            return;
        // An empty std::function converts to false; calling one would throw.
        if (during)
            during();
        // Queued after "during" has run, so that "during" sees a dial that has no answer yet.
        rig.serial.pending.append("OK");
    };
}

} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in _data. Each test
// builds a TestRig of its own, so settings, sent bytes and boxes never carry over from one row to
// the next.
class tst_PhoneLinks : public QObject
{
    Q_OBJECT

private slots:
    void linkPutsNumberReadyToDial_data();
    void linkPutsNumberReadyToDial();
    void regionTurnsInternationalNumbers_data();
    void regionTurnsInternationalNumbers();
    void refusedLinkChangesNothing_data();
    void refusedLinkChangesNothing();
    void dialPutsNumberInAndDials_data();
    void dialPutsNumberInAndDials();
    void refusedDialSendsNothing();
    void linkDuringDialWaitsForItsEnd_data();
    void linkDuringDialWaitsForItsEnd();
    void linkDuringDialIsNotSavedAtTheEnd();
    void refusalsDuringRefusalBoxOpenNoBox();
    void arrivalsUnderModalWindowWaitForIt_data();
    void arrivalsUnderModalWindowWaitForIt();
};

void tst_PhoneLinks::linkPutsNumberReadyToDial_data()
{
    QTest::addColumn<QString>("prefix"); // null: no such key in the settings
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("number");

    // With no region set, the "+" is simply replaced: "+1-201-555-0123" becomes "00" followed by
    // "1-201-555-0123", with the hyphens left where they were.
    tableRow("global, default prefix", QString(), "tel:+1-201-555-0123", "001-201-555-0123");
    // An empty key is what the Dialing window leaves for "the region's own prefix".
    tableRow("global, empty prefix in the settings", "", "tel:+1-201-555-0123", "001-201-555-0123");
    // The same replacement with a prefix from the settings: "011" and "44-20-7946-0000" are joined
    // with nothing between them.
    tableRow("global, prefix from the settings", "011", "tel:+44-20-7946-0000",
             "01144-20-7946-0000");
    // What follows the first ";" is dropped. The number has no "+", so neither the prefix "011"
    // nor the context "+1-914-555" is put in front of it.
    tableRow("local with context and extension", "011",
             "tel:863-1234;phone-context=+1-914-555;ext=12", "863-1234");
}

void tst_PhoneLinks::linkPutsNumberReadyToDial()
{
    QFETCH(QString, prefix);
    QFETCH(QString, link);
    QFETCH(QString, number);
    TestRig rig(prefixSeed(prefix));
    // An old number and a focus away from Dial, so that the checks below can tell a change from
    // the state the window starts in.
    rig.form().Text5->setText(QStringLiteral("555-0000"));
    rig.form().Text1->setFocus();

    rig.window->links().take(link);

    QCOMPARE(rig.form().Text5->text(), number);
    // QWidget::focusWidget() names the child that has the focus or would get it, so this holds
    // although the test never shows or activates the window.
    QCOMPARE(rig.window->focusWidget(), rig.form().DialButton);
    QVERIFY(rig.dialogs.shown.isEmpty());
    // A link never dials by itself.
    QCOMPARE(rig.serial.opens, 0);
    QVERIFY(rig.serial.outputs.isEmpty());
}

// With a region known, the number is set anew: prefix, country code and the rest stand apart with
// blanks. Without a usable region the "+" is replaced in place, as in the table of the test
// before.
void tst_PhoneLinks::regionTurnsInternationalNumbers_data()
{
    QTest::addColumn<QString>("region"); // null: no such key in the settings
    QTest::addColumn<QString>("prefix"); // likewise
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("number"); // empty: refused

    // "+1-201-555-0123" is split into the prefix "00" of DE, the country code "1" and
    // "201-555-0123"; the hyphens within the last part stay.
    tableRow("the region's prefix", "DE", QString(), "tel:+1-201-555-0123", "00 1 201-555-0123");
    tableRow("a region in lower case", "us", QString(), "tel:+49-30-1234567", "011 49 30 1234567");
    // US alone would give "011", as the row above shows; a prefix in the settings goes before the
    // region's.
    tableRow("the user's prefix wins", "US", "0011", "tel:+49-30-1234567", "0011 49 30 1234567");
    tableRow("an empty prefix is the region's", "JP", "", "tel:+49-30-1234567",
             "010 49 30 1234567");
    tableRow("no + kept as it is", "DE", QString(), "tel:030 1234567", "030 1234567");
    // "ZZ" names no region, so this falls back to "00" in place of the "+" and the number keeps
    // its own hyphens.
    tableRow("no region: the prefix for the +", "ZZ", QString(), "tel:+1-201-555-0123",
             "001-201-555-0123");
    // The result reads "0111-201..." because "011" takes the place of the "+" right before the
    // country code "1".
    tableRow("a malformed region is none", "Deutschland", "011", "tel:+1-201-555-0123",
             "0111-201-555-0123");
    // No default is guessed here: for BR the link is refused rather than given "00". The null
    // number marks the row as a refusal.
    tableRow("a region without a prefix of its own", "BR", QString(), "tel:+1-201-555-0123",
             QString());
    tableRow("...until the user names one", "BR", "0021", "tel:+1-201-555-0123",
             "0021 1 201-555-0123");
    tableRow("a prefix of letters", "DE", "abc", "tel:+1-201-555-0123", QString());
}

void tst_PhoneLinks::regionTurnsInternationalNumbers()
{
    QFETCH(QString, region);
    QFETCH(QString, prefix);
    QFETCH(QString, link);
    QFETCH(QString, number);
    // The row's strings are declared before the rig and so are destroyed after it, which keeps
    // these references valid for as long as the rig could use them.
    TestRig rig([&](SettingsStore &store) {
        if (!region.isNull())
            store.write(QStringLiteral("Zantorin"), QStringLiteral("Dialing"),
                        QStringLiteral("Region"), region);
        // Builds the prefix seed and runs it at once on the same store, so that region and prefix
        // are both in place for the one window.
        prefixSeed(prefix)(store);
    });
    rig.form().Text5->setText(QStringLiteral("555-0000"));

    rig.window->links().take(link);

    if (number.isEmpty()) {
        QCOMPARE(rig.dialogs.messageCount(), 1);
        // Only the part that tells the user where to set the prefix is compared, since two kinds
        // of refusal end up here: a region without a prefix and a prefix of letters.
        QVERIFY2(rig.dialogs.messageTexts().first().contains("Change Dialing"),
                 qPrintable(rig.dialogs.messageTexts().first()));
        QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-0000"));
    } else {
        QCOMPARE(rig.dialogs.messageTexts(), QStringList());
        QCOMPARE(rig.form().Text5->text(), number);
    }
}

void tst_PhoneLinks::refusedLinkChangesNothing_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message");

    tableRow("another scheme", QString(), "sip:alice@example.com", notTelText);
    tableRow("no number", QString(), "tel:", "No phone number was given.");
    tableRow("letters", QString(), "tel:1-800-FLOWERS", notDialableText);
    // A carriage return ends a modem command, so passed on as it stands this would give the modem
    // "ATZ" as a second command.
    tableRow("control characters", QString(), "tel:555\r\nATZ",
             "The phone number or its link holds control characters.");
    // 100 digits, each of them allowed in a number: the length alone is what gets this link
    // refused.
    tableRow("over-long", QString(), "tel:" + QString(100, u'5'),
             "The phone number or its link is too long.");
    // The number itself is in order here; the setting is what cannot be dialed, so the text points
    // to the settings and not to the link.
    tableRow("prefix of letters in the settings", "abc", "tel:+1-201-555-0123",
             "The international prefix that stands for a leading \"+\" is not a number. Set it "
             "under Change Settings > Change Dialing, for example to 00 or 011.");
}

void tst_PhoneLinks::refusedLinkChangesNothing()
{
    QFETCH(QString, prefix);
    QFETCH(QString, link);
    QFETCH(QString, message);
    TestRig rig(prefixSeed(prefix));
    rig.form().Text5->setText(QStringLiteral("555-0000"));
    rig.form().Text1->setFocus();

    rig.window->links().take(link);

    // Comparing the whole list also proves that there was exactly one box.
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{message});
    QCOMPARE(rig.dialogs.shown.first().style, int(MbOk));
    QCOMPARE(rig.dialogs.shown.first().title, applicationTitle());
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-0000"));
    // The focus stays on Text1: it would move to Dial only together with a number put in the box.
    QCOMPARE(rig.window->focusWidget(), rig.form().Text1);
    QCOMPARE(rig.serial.opens, 0);
}

void tst_PhoneLinks::dialPutsNumberInAndDials_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("number");

    // Without a "+" the number goes through as typed, parentheses and blank included.
    QTest::newRow("typed number") << "(555) 123-4567"
                                  << "(555) 123-4567";
    // Here the dots come out as hyphens, besides the "+" becoming "00": "+1.201.555.0123" is
    // dialed as "001-201-555-0123".
    QTest::newRow("international, with dots") << "+1.201.555.0123"
                                              << "001-201-555-0123";
    // dial() takes a whole link as well, and drops its parameters as take() does.
    QTest::newRow("a link") << "tel:555-1234;ext=9"
                            << "555-1234";
}

void tst_PhoneLinks::dialPutsNumberInAndDials()
{
    QFETCH(QString, given);
    QFETCH(QString, number);
    TestRig rig;
    // During the dial the number box reads "Dialing" and the number with no blank between them,
    // such as "Dialing555-1234".
    answerAtFirstWait(
        rig, [&] { QCOMPARE(rig.form().Text5->text(), QStringLiteral("Dialing") + number); });

    // Returns when the dial is over: the waits, and with them the handler above, run inside this
    // call.
    rig.window->links().dial(given);

    // For "555-1234" this is "ATDT555-1234;", a carriage return, then "ATH" to hang up. The ";"
    // makes the modem return to taking commands after it has dialed, so that "ATH" is read as one.
    QCOMPARE(rig.serial.sent, "ATDT" + number.toLatin1() + ";\rATH\r");
    QCOMPARE(rig.dialogs.messageTexts(), QStringList{pickUpText});
    QCOMPARE(rig.form().Text5->text(), number);
    QVERIFY(!rig.window->dialer().dialing());
}

void tst_PhoneLinks::refusedDialSendsNothing()
{
    TestRig rig;
    rig.form().Text5->setText(QStringLiteral("555-0000"));

    rig.window->links().dial(QStringLiteral("555-FLOWERS"));

    QCOMPARE(rig.dialogs.messageTexts(), QStringList{notDialableText});
    // The check comes before the port is opened, so the modem never hears of a refused number.
    QCOMPARE(rig.serial.opens, 0);
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-0000"));
}

void tst_PhoneLinks::linkDuringDialWaitsForItsEnd_data()
{
    QTest::addColumn<QStringList>("links"); // opened during the dial, in this order
    QTest::addColumn<bool>("asDial");       // handed in as --dial numbers instead
    QTest::addColumn<QByteArray>("answer"); // what ends the dial; empty for a Cancel
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<QStringList>("messages");

    const QStringList pickUp{pickUpText};
    QTest::newRow("link, dial answered")
        << QStringList{"tel:555-9999"} << false << QByteArray("OK") << "555-9999" << pickUp;
    QTest::newRow("link, dial cancelled")
        << QStringList{"tel:555-9999"} << false << QByteArray() << "555-9999" << QStringList();
    // Two things are due when this dial ends, and their order matters: the box about "BUSY" comes
    // first, then the number of the link is put in.
    QTest::newRow("link, dial refused by the modem, told first")
        << QStringList{"tel:555-9999"} << false << QByteArray("BUSY") << "555-9999"
        << QStringList{"The modem answered BUSY."};
    // Handed to dial(), yet not dialed after the running dial: it ends up in the number box as a
    // link's number would.
    QTest::newRow("number to dial is only put in")
        << QStringList{"555-9999"} << true << QByteArray("OK") << "555-9999" << pickUp;
    // There is one waiting place; a later arrival takes it from an earlier one, so "555-8888" is
    // never seen.
    QTest::newRow("the last of two links") << QStringList{"tel:555-8888", "tel:555-9999"} << false
                                           << QByteArray("OK") << "555-9999" << pickUp;
    // The link is not judged until the dial has ended. Its refusal thus follows the pick-up box,
    // and the number box goes back to "555-1234".
    QTest::newRow("refused link, told afterwards")
        << QStringList{"sip:alice@example.com"} << false << QByteArray("OK") << "555-1234"
        << QStringList{pickUpText, notTelText};
}

void tst_PhoneLinks::linkDuringDialWaitsForItsEnd()
{
    QFETCH(QStringList, links);
    QFETCH(bool, asDial);
    QFETCH(QByteArray, answer);
    // An empty answer stands for the user's Cancel, as no modem answer is empty.
    const bool cancelled = answer.isEmpty();
    QFETCH(QString, afterwards);
    QFETCH(QStringList, messages);
    TestRig rig;
    PhoneLinks &phoneLinks = rig.window->links();
    rig.events.onYield = [&] {
        if (rig.events.waits != 1)
            return;
        for (const QString &link : std::as_const(links)) {
            if (asDial)
                phoneLinks.dial(link);
            else
                phoneLinks.take(link);
        }
        // The dial in progress is untouched.
        QCOMPARE(rig.form().Text5->text(), QStringLiteral("Dialing555-1234"));
        QVERIFY(rig.form().DialButton->isHidden());
        QVERIFY(rig.dialogs.shown.isEmpty());
        // A number given to dial() is kept in the form of a link: "555-9999" waits as
        // "tel:555-9999".
        QCOMPARE(phoneLinks.waiting(), asDial ? "tel:" + links.last() : links.last());
        // The click is handled here and now, inside the wait of the dial it cancels.
        if (cancelled)
            rig.form().CancelButton->click();
        else
            rig.serial.pending.append(answer);
    };
    // The number box as it reads each time a box opens, to check the order of restoring the window
    // and telling the user.
    QStringList textsAtMessages;
    rig.dialogs.whileShowing = [&] { textsAtMessages << rig.form().Text5->text(); };
    rig.form().Text5->setText(QStringLiteral("555-1234"));

    rig.form().DialButton->click();

    // Still one opening of the port at the end, also in the row whose number was handed to dial().
    QCOMPARE(rig.serial.opens, 1);
    // A cancelled dial sends a run of "+" before the "ATH"; an answered one goes straight to
    // "ATH", be the answer "OK" or "BUSY".
    QCOMPARE(rig.serial.sent, cancelled ? QByteArray("ATDT555-1234;\r++++++ATH\r")
                                        : QByteArray("ATDT555-1234;\rATH\r"));
    QCOMPARE(rig.dialogs.messageTexts(), messages);
    // A refusal is told with the window restored, before the link's number is put in.
    if (!cancelled && answer != "OK")
        QCOMPARE(textsAtMessages.first(), QStringLiteral("555-1234"));
    QCOMPARE(rig.form().Text5->text(), afterwards);
    QVERIFY(!phoneLinks.waiting());
    if (afterwards != QLatin1String("555-1234"))
        QCOMPARE(rig.window->focusWidget(), rig.form().DialButton);
}

// A link still waiting when the program ends never reaches the number box: the number that
// was being dialed is the one saved.
void tst_PhoneLinks::linkDuringDialIsNotSavedAtTheEnd()
{
    TestRig rig;
    rig.events.onYield = [&] {
        if (rig.events.waits != 1)
            return;
        rig.window->links().take(QStringLiteral("tel:555-9999"));
        // Closing during a dial asks a question, and asks it within close(), so the answer has to
        // be ready beforehand.
        rig.dialogs.messageAnswers = {IdYes};
        rig.window->close();
    };
    rig.form().Text5->setText(QStringLiteral("555-1234"));

    rig.form().DialButton->click();

    QVERIFY(rig.window->ended());
    // The default is a null string, so a key that was never written fails this check too.
    QCOMPARE(rig.settings.read(QStringLiteral("Zantorin"), QStringLiteral("Startup"),
                               QStringLiteral("Lastnum"), QString()),
             QStringLiteral("555-1234"));
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    QCOMPARE(rig.serial.sent, QByteArray("ATDT555-1234;\rATH\r"));
}

// Links refused while the first refusal is on the screen: no box opens inside it; it shows
// the last refusal and how many came. An accepted link still goes in at once.
void tst_PhoneLinks::refusalsDuringRefusalBoxOpenNoBox()
{
    TestRig rig;
    PhoneLinks &phoneLinks = rig.window->links();
    // "depth" is the number of boxes open at this moment and "deepest" its highest value; a box
    // opened from within another one would bring it to 2.
    int depth = 0;
    int deepest = 0;
    rig.dialogs.whileShowing = [&] {
        deepest = std::max(deepest, ++depth);
        // Only the first box brings new arrivals. The box that opens later, from runHeldCalls(),
        // comes through this handler as well and would otherwise start them again.
        if (rig.dialogs.messageCount() == 1) {
            for (int i = 0; i < 50; ++i)
                phoneLinks.take(QStringLiteral("file:///x%1").arg(i));
            // This one would be refused too, but a number to dial is held back before it is
            // checked, so it is not among the 50 counted below.
            phoneLinks.dial(QStringLiteral("555-FLOWERS"));
            phoneLinks.take(QStringLiteral("tel:555-0199"));
        }
        --depth;
    };

    phoneLinks.take(QStringLiteral("sip:alice@example.com"));

    QCOMPARE(deepest, 1);
    // One box in the list although 51 links were refused: the text of the open box was replaced.
    // The first refusal is the box itself, which leaves the 50 file: links as "more".
    QCOMPARE(rig.dialogs.messageTexts(),
             QStringList{notTelText + "\r\n\r\n50 more links or numbers were refused meanwhile; "
                                      "this is the last."});
    QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-0199"));
    // The number to dial waited for the box, and is refused once it has closed.
    rig.dialogs.runHeldCalls();
    QCOMPARE(deepest, 1);
    // value() gives an empty string when there is no second box, so the check fails instead of
    // reading past the end.
    QCOMPARE(rig.dialogs.messageTexts().value(1), notDialableText);
    QCOMPARE(rig.serial.opens, 0);
}

void tst_PhoneLinks::arrivalsUnderModalWindowWaitForIt_data()
{
    QTest::addColumn<QStringList>("links"); // taken while the modal window is open
    QTest::addColumn<QString>("toDial");    // handed in to dial at once meanwhile, or empty
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("one refusal") << QStringList{"sip:alice@example.com"} << QString()
                                 << QStringList{notTelText} << QByteArray();
    // The number named is one less than the number refused: three came, the box tells of the last
    // and counts "2 more".
    QTest::newRow("three refusals, one box")
        << QStringList{"file:///a", "file:///b", "sip:alice@example.com"} << QString()
        << QStringList{notTelText + "\r\n\r\n2 more links or numbers were refused meanwhile; "
                                    "this is the last."}
        << QByteArray();
    QTest::newRow("number to dial") << QStringList() << "555-0100" << QStringList{pickUpText}
                                    << QByteArray("ATDT555-0100;\rATH\r");
}

void tst_PhoneLinks::arrivalsUnderModalWindowWaitForIt()
{
    QFETCH(QStringList, links);
    QFETCH(QString, toDial);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, sent);
    TestRig rig;
    // Used by the row that dials; the rows with refusals never reach a wait.
    answerAtFirstWait(rig);
    PhoneLinks &phoneLinks = rig.window->links();
    // Makes the rig's dialogs report an open modal window, without one being there.
    rig.dialogs.modalOpen = true;

    for (const QString &link : std::as_const(links))
        phoneLinks.take(link);
    if (!toDial.isEmpty())
        phoneLinks.dial(toDial);
    QVERIFY(rig.dialogs.shown.isEmpty());
    QCOMPARE(rig.serial.opens, 0);

    // Cleared before the held calls run, so that they find the modal window gone.
    rig.dialogs.modalOpen = false;
    rig.dialogs.runHeldCalls();
    QCOMPARE(rig.dialogs.messageTexts(), messages);
    QCOMPARE(rig.serial.sent, sent);
}

// The class is declared in this source file and not in a header, so the moc output has to be
// included here, after it.
QTEST_MAIN(tst_PhoneLinks)
#include "tst_phonelinks.moc"
