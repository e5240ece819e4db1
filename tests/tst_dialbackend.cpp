// The one dial flow through a backend other than the serial modem: what the window shows
// as the call goes on, when Time Call starts, the box with Hang Up, and how the choice of
// backend is read. The backend is a fake whose news the test hands out pass by pass.
#include "FakeCallBox.h"
#include "FakeDialBackend.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "app/DialWays.h"
#include "platform/qt/QtCallBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

using Kind = DialProgress::Kind;

// Joins the window of a TestRig to a scripted backend and a scripted call box. A test sets the
// backend's news, gives onPass a step and clicks Dial; the step then acts from inside the dialer's
// wait, and the results are compared once the click has returned.
struct BackendRig
{
    BackendRig()
    {
        // The source captures this rig's address, so a BackendRig must stay where it was built and
        // not be copied or moved.
        rig.window->dialer().setBackendSource([this] { return &backend; });
        rig.window->dialer().setCallBox(&box);
        // The expected texts and backend calls spell this number out, and the field must show it
        // again once a call is over.
        rig.form().Text5->setText(QStringLiteral("(555) 123-4567"));
    }

    // Runs step(pass) at each pass of the wait, the first pass being 1.
    void onPass(const std::function<void(int)> &step)
    {
        // The step is copied into the handler, so a temporary lambda may be passed. The field's
        // text is noted before the step runs, so texts[0] is what stood there as pass 1 began.
        rig.events.onYield = [this, step] {
            ++passes;
            texts.append(rig.form().Text5->text());
            // From pass 51 on Cancel is clicked in place of the step, so that a call which does
            // not end shows up as a failed comparison and not as a hung test.
            if (passes > 50) {
                rig.form().CancelButton->click();
                return;
            }
            step(passes);
        };
    }

    TestRig rig;
    FakeDialBackend backend;
    FakeCallBox box;
    int passes = 0;
    QStringList texts;
};

} // namespace

// Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself but
// gives the rows for the slot of the same name without that ending.
class tst_DialBackend : public TestSuite
{
    Q_OBJECT

private slots:

    void callKeptHereRingsAnswersAndHangsUp();
    void farEndEnds_data();
    void farEndEnds();
    void callHandedToPhoneShowsItsBox();
    void timeCallStartsAtTheDialWhereTheAnswerIsUnknown();
    void backendThatCannotDialShowsWhy();
    void cancelWhileRinging();
    void programEndDuringCall();
    void wayOfSetting_data();
    void wayOfSetting();
    void callBoxOnScreen();
};

// Follows one call from dial to hang-up. News number n shows in the text of pass n + 1: Ringing is
// second and appears at pass 3, Answered is fourth and appears at pass 5.
void tst_DialBackend::callKeptHereRingsAnswersAndHangsUp()
{
    BackendRig r;
    r.backend.news = {
        {Kind::None, {}}, {Kind::Ringing, {}}, {Kind::None, {}}, {Kind::Answered, {}}};
    // Starts at -1, which is neither of the states compared below, so the test fails if pass 3
    // does not come.
    int runstopAtRinging = -1;
    r.onPass([&](int pass) {
        if (pass == 3)
            runstopAtRinging = r.rig.window->stopwatch().runstop;
        // Pass 5 has recorded the answered text by now, so the hang-up cannot cut short the five
        // texts compared below.
        if (pass == 6)
            r.box.hangUp();
    });
    r.rig.form().DialButton->click();

    // Hanging up at this end gives cancel and then finish; when the far end ends the call, finish
    // comes alone.
    QCOMPARE(r.backend.calls, QStringList({"dial (555) 123-4567", "cancel", "finish"}));
    QCOMPARE(r.texts.mid(0, 5),
             QStringList({"Dialing(555) 123-4567", "Dialing(555) 123-4567", "Ringing(555) 123-4567",
                          "Ringing(555) 123-4567", "Answered(555) 123-4567"}));
    // Time Call waited for the answer, and keeps running after the hang-up.
    QCOMPARE(runstopAtRinging, 0);
    QCOMPARE(r.rig.window->stopwatch().runstop, 1);
    QCOMPARE(r.box.opened, QStringList{"Answered here."});
    QCOMPARE(r.rig.beeper.count, 1);
    // No message box at all: the call went its ordinary way.
    QCOMPARE(r.rig.dialogs.messageCount(), 0);
    QCOMPARE(r.rig.form().Text5->text(), QStringLiteral("(555) 123-4567"));
    QVERIFY(r.rig.form().CancelButton->isHidden());
    QVERIFY(!r.rig.form().DialButton->isHidden());
}

// The two rows differ in both respects: an answered call that ends without words, and an
// unanswered one that ends with a reason to show.
void tst_DialBackend::farEndEnds_data()
{
    QTest::addColumn<bool>("answeredFirst");
    QTest::addColumn<QString>("message");
    QTest::newRow("hung up after the answer") << true << QString();
    QTest::newRow("busy before the answer") << false << QStringLiteral("Busy Here.");
}

void tst_DialBackend::farEndEnds()
{
    QFETCH(bool, answeredFirst);
    QFETCH(QString, message);
    BackendRig r;
    if (answeredFirst)
        r.backend.news.append({Kind::Answered, {}});
    r.backend.news.append({Kind::Ended, message});
    bool messageAfterRestore = false;
    // Runs while a message is up. The number must be back in the field by then; the flag also
    // stays false if no message comes, so one comparison covers both rows.
    r.rig.dialogs.whileShowing = [&] {
        messageAfterRestore = r.rig.form().Text5->text() == QLatin1String("(555) 123-4567");
    };
    // The step does nothing, but installing it brings the limit of 50 passes into play.
    r.onPass([](int) {});
    r.rig.form().DialButton->click();

    QCOMPARE(r.backend.calls, QStringList({"dial (555) 123-4567", "finish"}));
    QCOMPARE(r.box.isOpen, false);
    // The box is closed once if the answer had opened it, and not at all if the call ended before
    // that.
    QCOMPARE(r.box.closes, answeredFirst ? 1 : 0);
    QCOMPARE(r.rig.dialogs.messageTexts(),
             message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(messageAfterRestore, !message.isEmpty());
    // Never answered, never timed.
    QCOMPARE(r.rig.window->stopwatch().runstop, answeredFirst ? 1 : 0);
}

// A call the backend does not keep has nothing to hang up here, so the text goes to an ordinary
// message and the call box stays unopened.
void tst_DialBackend::callHandedToPhoneShowsItsBox()
{
    BackendRig r;
    r.backend.keeps = false;
    r.backend.learnsAnswer = false;
    r.backend.news = {{Kind::Answered, {}}};
    r.onPass([](int) {});
    r.rig.form().DialButton->click();

    QCOMPARE(r.rig.dialogs.messageTexts(), QStringList{"Answered here."});
    QVERIFY(r.box.opened.isEmpty());
    QCOMPARE(r.backend.calls, QStringList({"dial (555) 123-4567", "finish"}));
}

void tst_DialBackend::timeCallStartsAtTheDialWhereTheAnswerIsUnknown()
{
    BackendRig r;
    r.backend.learnsAnswer = false;
    int runstopAtFirstPass = -1;
    r.onPass([&](int pass) {
        if (pass == 1)
            runstopAtFirstPass = r.rig.window->stopwatch().runstop;
        // Cancel ends the wait during the first pass; runstop has been read just before, so it
        // shows a stopwatch started by the dial itself, with no news at all.
        r.rig.form().CancelButton->click();
    });
    r.rig.form().DialButton->click();
    QCOMPARE(runstopAtFirstPass, 1);
}

void tst_DialBackend::backendThatCannotDialShowsWhy()
{
    BackendRig r;
    r.backend.refuse = true;
    // Ticked beforehand, so the stopwatch is shown to stay at 0 after a refusal even with this box
    // on.
    r.rig.form().Check1->setChecked(true);
    r.rig.form().DialButton->click();

    QCOMPARE(r.rig.dialogs.messageTexts(), QStringList{"No line."});
    // Nothing was started, so nothing is finished, and the stopwatch is untouched.
    QCOMPARE(r.backend.calls, QStringList{"dial (555) 123-4567"});
    QCOMPARE(r.rig.window->stopwatch().runstop, 0);
    QCOMPARE(r.rig.form().Text5->text(), QStringLiteral("(555) 123-4567"));
}

// The Cancel button adds cancelClicked ahead of cancel, which the call box's Hang Up does not.
void tst_DialBackend::cancelWhileRinging()
{
    BackendRig r;
    r.backend.news = {{Kind::Ringing, {}}};
    r.onPass([&](int pass) {
        if (pass == 2)
            r.rig.form().CancelButton->click();
    });
    r.rig.form().DialButton->click();

    QCOMPARE(r.backend.calls,
             QStringList({"dial (555) 123-4567", "cancelClicked", "cancel", "finish"}));
    QCOMPARE(r.rig.dialogs.messageCount(), 0);
    QCOMPARE(r.rig.window->stopwatch().runstop, 0);
}

void tst_DialBackend::programEndDuringCall()
{
    BackendRig r;
    r.backend.news = {{Kind::Answered, {}}};
    r.onPass([&](int pass) {
        if (pass == 2) {
            // A second dial while the call is up is told the line is busy.
            r.rig.window->dialer().DialB();
            // Ending the program must also end the wait: the box closes, the number returns and
            // the backend gets finish without cancel. The refused second dial leaves no entry in
            // its calls.
            r.rig.window->endProgram();
        }
    });
    r.rig.form().DialButton->click();

    QCOMPARE(r.rig.dialogs.messageTexts(), QStringList{"Line busy."});
    QCOMPARE(r.backend.calls, QStringList({"dial (555) 123-4567", "finish"}));
    QCOMPARE(r.box.isOpen, false);
    QCOMPARE(r.rig.form().Text5->text(), QStringLiteral("(555) 123-4567"));
}

// A missing or unknown setting falls back to Serial, and case and surrounding blanks do not
// matter.
void tst_DialBackend::wayOfSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("way");
    QTest::newRow("missing") << QString() << int(DialWays::Way::Serial);
    QTest::newRow("serial") << "serial" << int(DialWays::Way::Serial);
    QTest::newRow("modemmanager") << "modemmanager" << int(DialWays::Way::ModemManager);
    QTest::newRow("any case, blanks around") << " KDEConnect " << int(DialWays::Way::KdeConnect);
    QTest::newRow("sip") << "sip" << int(DialWays::Way::Sip);
    QTest::newRow("unknown") << "carrier pigeon" << int(DialWays::Way::Serial);
}

void tst_DialBackend::wayOfSetting()
{
    QFETCH(QString, setting);
    QFETCH(int, way);
    QCOMPARE(int(DialWays::wayOf(setting)), way);
    // The way back is compared just where the row's text is what settingOf gives for that way;
    // other rows rest on the comparison above.
    if (setting == DialWays::settingOf(DialWays::Way(way)))
        QCOMPARE(DialWays::settingOf(DialWays::wayOf(setting)), setting);
}

// Uses the real call box on a real window, finding its parts by object name.
void tst_DialBackend::callBoxOnScreen()
{
    QWidget window;
    window.show();
    QtCallBox box(&window);

    // It comes up without waiting, and the program may take it down without a hang-up.
    box.open(QStringLiteral("The call is up. Click Hang Up to end it."));
    auto *shown = window.findChild<QMessageBox *>(QStringLiteral("callBox"));
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    QCOMPARE(shown->text(), QStringLiteral("The call is up. Click Hang Up to end it."));
    box.close();
    // The message box may be gone only after a later turn of the event loop, hence the retry.
    QTRY_VERIFY(!window.findChild<QMessageBox *>(QStringLiteral("callBox")));
    QVERIFY(!box.hungUp());

    // The same QtCallBox is opened a second time, and hungUp must be false until the button is
    // clicked.
    box.open(QStringLiteral("Again."));
    shown = window.findChild<QMessageBox *>(QStringLiteral("callBox"));
    QVERIFY(shown);
    auto *hangUp = shown->findChild<QPushButton *>(QStringLiteral("hangUpButton"));
    QVERIFY(hangUp);
    QCOMPARE(hangUp->text(), QStringLiteral("&Hang Up"));
    QVERIFY(!box.hungUp());
    hangUp->click();
    QVERIFY(box.hungUp());
    QTRY_VERIFY(!window.findChild<QMessageBox *>(QStringLiteral("callBox")));
}

QTEST_MAIN(tst_DialBackend)
#include "tst_dialbackend.moc"
