/*
 * Dialing from the phone list window as a user does it, two hundred times:
 * a click on "Change No.", a click on a number, a click on Dial that comes
 * through the window system, and the program's own pick-up message on
 * screen, over the real serial port on a scripted modem that answers OK at
 * once. Every message must wait for its OK: the modem hears the hang-up only
 * after the click on it. The dial starts only once the phone list window is
 * gone, so nothing of that window is taken down under the message.
 */
#include "ModemRig.h"
#include "ScriptedModem.h"
#include "TestSuite.h"

#include "dialer/PhoneRecord.h"
#include "dialer/Phonelst.h"
#include "kit/ListControl.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

const QString pickUpText = QStringLiteral("Please pick up the phone and Click OK");

QMessageBox *pickUpMessage()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text() == pickUpText ? box : nullptr;
}

// Whatever is queued runs now: posted events, timers due, and deferred deletions.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class tst_ListDial : public TestSuite
{
    Q_OBJECT

private slots:
    void everyPickUpMessageWaitsForItsOk();
};

void tst_ListDial::everyPickUpMessageWaitsForItsOk()
{
    constexpr int dials = 200;
    ScriptedModem modem;
    QVERIFY(modem.isReady());
    ModemRig rig(modem.devicePath(), ModemRig::Boxes::OnScreen);
    {
        QFile list(QDir(rig.listDir.path()).filePath(QStringLiteral("Phone.dat")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(PhoneRecord::encode(QStringLiteral("Amy"), QStringLiteral("555-1234")));
    }
    modem.wheneverReceived(";\r", {"\r\nOK\r\n"});
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));

    for (int i = 0; i < dials; ++i) {
        const QByteArray iteration = "dial " + QByteArray::number(i + 1);
        const qsizetype before = modem.received().size();

        rig.form().Command1->click();
        QPointer<Phonelst> list = rig.window->phoneList().window();
        QVERIFY2(list, iteration);
        QVERIFY2(QTest::qWaitForWindowExposed(list), iteration);
        ListControl *numbers = list->form().List2;
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                          numbers->visualRect(numbers->model()->index(0, 0)).center());

        // What the modem had heard of this dial when the list window went.
        std::optional<QByteArray> heardWhenListWent;
        connect(list, &QObject::destroyed, this,
                [&] { heardWhenListWent = modem.received().mid(before); });

        bool shown = false;
        bool waited = false;
        QByteArray heardBeforeOk;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            QPointer<QMessageBox> box = pickUpMessage();
            if (!box)
                return;
            watch.stop();
            shown = true;
            settle();
            heardBeforeOk = modem.received().mid(before);
            waited = box && box->isVisible();
            if (box)
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watch.start();

        QPushButton *dial = list->form().DialButton;
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                          dial->mapTo(list.data(), dial->rect().center()));
        QTRY_VERIFY2(shown && !rig.dialer().dialing(), iteration);

        QVERIFY2(heardWhenListWent && heardWhenListWent->isEmpty(),
                 iteration + ": the dial command went out before the list window was gone");
        QVERIFY2(waited, iteration + ": the pick-up message closed without its OK");
        QCOMPARE(heardBeforeOk, QByteArray("ATDT555-1234;\r"));
        QCOMPARE(modem.received().mid(before), QByteArray("ATDT555-1234;\rATH\r"));
        QCOMPARE(rig.form().Text5->text(), QStringLiteral("555-1234"));
    }
    QCOMPARE(rig.beeper.count, dials);
    rig.window->hide();
}

QTEST_MAIN(tst_ListDial)
#include "tst_listdial.moc"
