/*
 * A flood of refused links on the bus: another program sends 5000 Open calls
 * with links the window refuses, each without waiting for its answer, to a
 * window that answers on a private bus through the program's own classes, with
 * the real message boxes and the real clock. The window lives through it, at
 * most one refusal box is open at any time and it ends up counting the rest,
 * the stopwatch label goes on changing every second, and the resident size
 * grows by less than 20 MB.
 */
#include "FakeWindowRaiser.h"
#include "PrivateBus.h"
#include "ResidentSize.h"
#include "Sanitizers.h"
#include "TestRig.h"

#include "app/MainForm.h"
#include "app/WindowRequests.h"
#include "app/Zantorin.h"
#include "platform/bus/DBusApplicationBus.h"
#include "platform/bus/FreedesktopApplication.h"
#include "platform/clock/QtSystemClock.h"
#include "platform/files/PosixFileSystem.h"
#include "platform/qt/QtDialogService.h"
#include "platform/qt/QtEventLoop.h"
#include "services/AppTitle.h"
#include "services/ClockRequest.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int calls = 5000;
constexpr qint64 allowedGrowth = 20 * 1024 * 1024;

QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

} // namespace

class tst_LinkFlood : public QObject
{
    Q_OBJECT

private slots:
    void refusedLinksOpenOneBox();
};

void tst_LinkFlood::refusedLinksOpenOneBox()
{
    PrivateBus bus;
    if (!bus.isRunning())
        QSKIP(qPrintable(bus.error()));
    // The rig's fakes but for the real boxes, clock, event loop and files.
    TestRig rig;
    QtDialogService dialogs;
    // The clock is read, never set: a test runs as root, where the fallback would set it.
    QtSystemClock clock([](const ClockSetter::Setting &) {
        return ClockRequest::answered(false, QStringLiteral("a test never sets the clock"));
    });
    QtEventLoop events;
    PosixFileSystem files;
    const Services services{dialogs,     rig.settings, clock,        rig.beeper, events,
                            rig.serial,  rig.help,     rig.notifier, files,      rig.serialDevices,
                            rig.numbers, rig.sleep,    rig.wake};
    Zantorin window(services, rig.workDir.path());
    dialogs.setParentWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DBusApplicationBus running(bus.connect(QStringLiteral("running")));
    QCOMPARE(running.claim(), ApplicationBus::Claim::First);
    FakeWindowRaiser raiser;
    WindowRequests requests(window, raiser);
    running.setReceiver([&requests](const AppRequest &request) { requests.handedOver(request); });

    window.form().Command2->click();
    QLabel *stopwatch = window.form().Label2;

    const qint64 before = residentBytes();
    // The box's wait runs inside the call that delivered the first link: everything is
    // watched, and the box closed at the end, from a timer, which runs inside that wait.
    const QString last = QStringLiteral("%1 more links or numbers were refused").arg(calls - 1);
    int mostBoxes = 0;
    QSet<QString> stopwatchTexts;
    bool allCounted = false;
    qint64 growth = -1;
    bool done = false;
    QDeadlineTimer deadline(60000);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QList<QMessageBox *> boxes = openBoxes();
        mostBoxes = std::max(mostBoxes, int(boxes.size()));
        if (boxes.isEmpty())
            return;
        stopwatchTexts.insert(stopwatch->text());
        allCounted = allCounted || boxes.constFirst()->text().contains(last);
        // The clock ticks on while the box waits: the stopwatch shows three seconds or more.
        if ((allCounted && stopwatchTexts.size() >= 3) || deadline.hasExpired()) {
            growth = residentBytes() - before;
            done = true;
            for (QMessageBox *box : boxes)
                box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(10);

    QDBusConnection sender = bus.connect(QStringLiteral("flood"));
    for (int i = 1; i <= calls; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            desktopId(), FreedesktopApplication::objectPath(desktopId()),
            FreedesktopApplication::interfaceName(), QStringLiteral("Open"));
        call << QStringList{QStringLiteral("file:///x%1").arg(i)} << QVariantMap();
        QVERIFY(sender.send(call));
    }

    QVERIFY(QTest::qWaitFor([&] { return done; }, 70000));
    QVERIFY2(allCounted, "the box never counted every refusal");
    QVERIFY2(stopwatchTexts.size() >= 3,
             qPrintable(QStringList(stopwatchTexts.begin(), stopwatchTexts.end()).join(", ")));
    qInfo("resident size grew by %lld bytes", growth);
    QCOMPARE(mostBoxes, 1);
    // The address sanitizer keeps freed memory in quarantine, so the resident size tells nothing
    // there; the plain build checks it.
    if (!addressSanitizer)
        QVERIFY2(growth < allowedGrowth,
                 qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
    QTRY_VERIFY(openBoxes().isEmpty());
    QCOMPARE(mostBoxes, 1);
    window.endProgram();
}

QTEST_MAIN(tst_LinkFlood)
#include "tst_linkflood.moc"
