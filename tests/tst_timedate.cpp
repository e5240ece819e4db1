/*
 * Setting the clock through the time service, against a stand-in for
 * org.freedesktop.timedate1 served by this test on a private bus. Nothing here
 * reaches the system bus or the machine's clock: every direct setter handed in
 * either records or stops the test dead.
 */
#include "FakeDialogs.h"
#include "PrivateBus.h"

#include "clockset/NewDate.h"
#include "clockset/NewTime.h"
#include "shell/platform/ClockSetter.h"
#include "shell/platform/QtSystemClock.h"
#include "shell/platform/TimedateClient.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

const QString syncEnabled = QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled");
const QString accessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// Reaching the direct setter while a time service answers would set the real clock.
bool directMustNotRun(qint64, QString *)
{
    qFatal("the direct clock setter was reached in a test");
    return false;
}

} // namespace

// Answers SetTime as told and keeps what it was asked.
class FakeTimedate : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    struct Call
    {
        qlonglong usecUtc;
        bool relative;
        bool interactive;
        bool interactiveAuthorization; // the message's own flag
    };

    QString refuseWith; // an error name; empty accepts
    QList<Call> calls;

public slots:
    void SetTime(qlonglong usec_utc, bool relative, bool interactive)
    {
        calls.append(
            {usec_utc, relative, interactive, message().isInteractiveAuthorizationAllowed()});
        if (!refuseWith.isEmpty())
            sendErrorReply(refuseWith, QStringLiteral("refused by the stand-in"));
    }
};

class tst_Timedate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void availability();
    void setTimeSendsAbsoluteInteractiveCall();
    void refusals_data();
    void refusals();
    void directSetterOnlyWithoutService_data();
    void directSetterOnlyWithoutService();
    void momentsBefore1970AreRefused();
    void dialogsReportEachRefusal_data();
    void dialogsReportEachRefusal();
    void dialogsSetThroughService();

private:
    void publishService();

    std::unique_ptr<PrivateBus> m_bus;
    QDBusConnection m_client{QString()};
    QDBusConnection m_server{QString()};
    FakeTimedate m_service;
    int m_connection = 0;
};

void tst_Timedate::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A fresh bus for each test, so no name lingers from the one before.
void tst_Timedate::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), qPrintable(m_bus->error()));
    ++m_connection;
    m_client = m_bus->connect(QStringLiteral("client%1").arg(m_connection));
    m_server = m_bus->connect(QStringLiteral("server%1").arg(m_connection));
    QVERIFY(m_client.isConnected());
    QVERIFY(m_server.isConnected());
    m_service.refuseWith.clear();
    m_service.calls.clear();
}

void tst_Timedate::cleanup()
{
    m_server.unregisterObject(TimedateClient::path);
    m_client = QDBusConnection(QString());
    m_server = QDBusConnection(QString());
    m_bus.reset();
}

void tst_Timedate::publishService()
{
    QVERIFY(
        m_server.registerObject(TimedateClient::path, &m_service, QDBusConnection::ExportAllSlots));
    QVERIFY(m_server.registerService(TimedateClient::service));
}

void tst_Timedate::availability()
{
    QVERIFY(!TimedateClient(m_client).isAvailable());
    QVERIFY(!TimedateClient(QDBusConnection(QStringLiteral("never connected"))).isAvailable());

    PrivateBus startable({TimedateClient::service});
    QVERIFY2(!startable.address().isEmpty(), qPrintable(startable.error()));
    QVERIFY(TimedateClient(startable.connect(QStringLiteral("startable"))).isAvailable());

    publishService();
    QVERIFY(TimedateClient(m_client).isAvailable());
}

void tst_Timedate::setTimeSendsAbsoluteInteractiveCall()
{
    publishService();
    const qint64 usec =
        QDateTime(QDate(2026, 12, 22), QTime(13, 45), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    QString error;
    QVERIFY2(TimedateClient(m_client).setTime(usec, &error), qPrintable(error));
    QCOMPARE(m_service.calls.size(), 1);
    const FakeTimedate::Call call = m_service.calls.constFirst();
    QCOMPARE(call.usecUtc, usec);
    QCOMPARE(call.relative, false);
    QCOMPARE(call.interactive, true);
    QCOMPARE(call.interactiveAuthorization, true);
}

void tst_Timedate::refusals_data()
{
    QTest::addColumn<QString>("errorName");

    QTest::newRow("automatic time synchronization") << syncEnabled;
    QTest::newRow("access denied") << accessDenied;
    QTest::newRow("invalid value") << invalidArgs;
    QTest::newRow("not authorized")
        << QStringLiteral("org.freedesktop.PolicyKit1.Error.NotAuthorized");
}

void tst_Timedate::refusals()
{
    QFETCH(QString, errorName);
    publishService();
    m_service.refuseWith = errorName;

    QString error;
    const ClockSetter setter(m_client, &directMustNotRun);
    QVERIFY(!setter.set(QDateTime(QDate(2026, 12, 22), QTime(13, 45)), &error));
    QCOMPARE(m_service.calls.size(), 1);
    QVERIFY2(error.contains(errorName), qPrintable(error));
}

void tst_Timedate::directSetterOnlyWithoutService_data()
{
    QTest::addColumn<bool>("directAccepts");

    QTest::newRow("direct setter accepts") << true;
    QTest::newRow("direct setter refuses") << false;
}

void tst_Timedate::directSetterOnlyWithoutService()
{
    QFETCH(bool, directAccepts);
    QList<qint64> direct;
    const ClockSetter setter(m_client, [&](qint64 usecUtc, QString *error) {
        direct.append(usecUtc);
        if (!directAccepts)
            *error = QStringLiteral("Operation not permitted");
        return directAccepts;
    });
    const QDateTime moment(QDate(2026, 12, 22), QTime(13, 45), QTimeZone::utc());

    QString error;
    QCOMPARE(setter.set(moment, &error), directAccepts);
    QCOMPARE(direct, QList<qint64>{moment.toMSecsSinceEpoch() * 1000});
    QCOMPARE(error.isEmpty(), directAccepts);

    // A bus that can start the service is asked, and its failure to start is a refusal.
    PrivateBus startable({TimedateClient::service});
    QVERIFY2(!startable.address().isEmpty(), qPrintable(startable.error()));
    const ClockSetter viaStartable(startable.connect(QStringLiteral("startable")),
                                   &directMustNotRun);
    QVERIFY(!viaStartable.set(moment, &error));
    QVERIFY(!error.isEmpty());
}

void tst_Timedate::momentsBefore1970AreRefused()
{
    publishService();
    const ClockSetter setter(m_client, &directMustNotRun);
    QString error;
    // A time of day alone carries 30 December 1899, which a date entry may hand on.
    QVERIFY(!setter.set(QDateTime(QDate(1899, 12, 30), QTime(19, 30)), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!setter.set(QDateTime(), &error));
    QVERIFY(m_service.calls.isEmpty());
}

void tst_Timedate::dialogsReportEachRefusal_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("errorName");

    for (const bool date : {false, true}) {
        const char *dialog = date ? "date" : "time";
        QTest::addRow("%s, automatic time synchronization", dialog) << date << syncEnabled;
        QTest::addRow("%s, access denied", dialog) << date << accessDenied;
        QTest::addRow("%s, invalid value", dialog) << date << invalidArgs;
    }
}

void tst_Timedate::dialogsReportEachRefusal()
{
    QFETCH(bool, date);
    QFETCH(QString, errorName);
    publishService();
    m_service.refuseWith = errorName;

    const ClockSetter setter(m_client, &directMustNotRun);
    QtSystemClock clock(
        [&](const QDateTime &moment, QString *error) { return setter.set(moment, error); });
    FakeDialogs dialogs;
    dialogs.messageAnswers = {IdOk};
    std::unique_ptr<QDialog> dialog;
    if (date)
        dialog = std::make_unique<NewDate>(dialogs, clock);
    else
        dialog = std::make_unique<NewTime>(dialogs, clock);
    dialog->show();
    auto *text1 = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QString entry = date ? QStringLiteral("12/25/26") : QStringLiteral("7:30 PM");
    text1->setText(entry);

    if (date)
        static_cast<NewDate *>(dialog.get())->Command1_Click();
    else
        static_cast<NewTime *>(dialog.get())->Command1_Click();

    QCOMPARE(m_service.calls.size(), 1);
    QCOMPARE(dialogs.messageCount(), 2);
    const FakeDialogs::Shown error = dialogs.shown.last();
    QCOMPARE(error.text, date ? QStringLiteral("Invalid date setting, try again!")
                              : QStringLiteral("Invalid time setting, try again!"));
    QCOMPARE(error.style, int(MbOk));
    QVERIFY(dialog->isVisible());
    QCOMPARE(text1->text(), entry);
}

// The moment handed to the service is the entry, in local time, on today's date; and
// the date entry keeps today's time of day.
void tst_Timedate::dialogsSetThroughService()
{
    publishService();
    const ClockSetter setter(m_client, &directMustNotRun);
    QtSystemClock clock(
        [&](const QDateTime &moment, QString *error) { return setter.set(moment, error); });
    FakeDialogs dialogs;

    const QDate before = QDate::currentDate();
    NewTime newTime(dialogs, clock);
    newTime.show();
    newTime.Text1->setText(QStringLiteral("13:45:30"));
    newTime.Command1_Click();
    QVERIFY(!newTime.isVisible());
    QCOMPARE(m_service.calls.size(), 1);
    const QDateTime setTime = QDateTime::fromMSecsSinceEpoch(m_service.calls[0].usecUtc / 1000);
    QCOMPARE(setTime.time(), QTime(13, 45, 0));
    QVERIFY(setTime.date() == before || setTime.date() == QDate::currentDate());

    NewDate newDate(dialogs, clock);
    newDate.show();
    newDate.Text1->setText(QStringLiteral("1/5/27"));
    const QTime timeBefore = QTime::currentTime();
    newDate.Command1_Click();
    const QTime timeAfter = QTime::currentTime();
    QVERIFY(!newDate.isVisible());
    QCOMPARE(m_service.calls.size(), 2);
    const QDateTime setDate = QDateTime::fromMSecsSinceEpoch(m_service.calls[1].usecUtc / 1000);
    QCOMPARE(setDate.date(), QDate(2027, 1, 5));
    // Unless midnight passed meanwhile, the time of day lies between the two readings.
    if (timeBefore <= timeAfter) {
        QVERIFY(setDate.time() >= timeBefore.addMSecs(-1));
        QVERIFY(setDate.time() <= timeAfter);
    }
}

QTEST_MAIN(tst_Timedate)
#include "tst_timedate.moc"
