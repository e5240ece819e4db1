/*
 * Setting the clock through the time service, against a stand-in for
 * org.freedesktop.timedate1 served by this test on a private bus. Nothing here
 * reaches the system bus or the machine's clock: every direct setter handed in
 * either records or stops the test dead. The stand-in can hold its answer, as
 * the real service does while a password prompt is up, and keeps a clock of
 * its own that it sets as the real service would.
 *
 * The process runs on Berlin time, so that a new date on the other side of a
 * daylight-saving change must still keep the time of day.
 */
#include "FakeDialogs.h"
#include "PrivateBus.h"
#include "TestSuite.h"

#include "clockset/NewDate.h"
#include "clockset/NewTime.h"
#include "platform/clock/ClockSetter.h"
#include "platform/clock/QtSystemClock.h"
#include "platform/clock/TimedateClient.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <ctime>
#include <memory>

namespace {

const QString syncEnabled = QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled");
const QString accessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString notAuthorized = QStringLiteral("org.freedesktop.PolicyKit1.Error.NotAuthorized");

const QString timeError = QStringLiteral("Invalid time setting, try again!");
const QString dateError = QStringLiteral("Invalid date setting, try again!");

// Reaching the direct setter while a time service answers would set the real clock.
bool directMustNotRun(qint64, bool, QString *)
{
    qFatal("the direct clock setter was reached in a test");
    return false;
}

// Waits, with the event loop running, for the answer.
bool waitForAnswer(const ClockRequest &request)
{
    return QTest::qWaitFor([&request] { return request.isAnswered(); }, 10000);
}

// An entry each dialog reads, for a day or a minute other than the present one.
QString entryFor(bool date)
{
    return date ? QStringLiteral("1/5/27") : QStringLiteral("7:30 PM");
}

Qt::CursorShape overrideCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

// Answers SetTime as told, at once or when the test lets it, and keeps what it was asked.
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
        QDateTime receivedAt;
    };

    QString refuseWith; // an error name; empty accepts
    bool hold = false;  // answer only when answerHeld() says so
    // How long the consent takes, as the service's clock sees it: the clock it sets has run on
    // by this much between the call and the answer.
    qint64 consentMs = 0;
    QList<Call> calls;
    QList<QDateTime> clockSetTo; // where each accepted call put the clock

    int heldCount() const { return int(m_held.size()); }

    void reset()
    {
        refuseWith.clear();
        hold = false;
        consentMs = 0;
        calls.clear();
        clockSetTo.clear();
        m_held.clear();
    }

    // Answers the oldest held call: an accepted one sets the clock, a refusal does not.
    void answerHeld(const QString &errorName = {})
    {
        const Held held = m_held.takeFirst();
        answer(held.message, held.connection, held.call, errorName);
    }

public slots:
    void SetTime(qlonglong usec_utc, bool relative, bool interactive)
    {
        const Call call{usec_utc, relative, interactive,
                        message().isInteractiveAuthorizationAllowed(),
                        QDateTime::currentDateTime()};
        calls.append(call);
        if (hold) {
            setDelayedReply(true);
            m_held.append({message(), connection(), call});
            return;
        }
        if (!refuseWith.isEmpty())
            sendErrorReply(refuseWith, QStringLiteral("refused by the stand-in"));
        else
            clockSetTo.append(setClock(call));
    }

private:
    struct Held
    {
        QDBusMessage message;
        QDBusConnection connection;
        Call call;
    };

    QDateTime setClock(const Call &call) const
    {
        const QDateTime clockAtAnswer = call.receivedAt.addMSecs(consentMs);
        return call.relative ? clockAtAnswer.addMSecs(call.usecUtc / 1000)
                             : QDateTime::fromMSecsSinceEpoch(call.usecUtc / 1000);
    }

    void answer(const QDBusMessage &message, QDBusConnection connection, const Call &call,
                const QString &errorName)
    {
        if (!errorName.isEmpty()) {
            connection.send(
                message.createErrorReply(errorName, QStringLiteral("refused by the stand-in")));
            return;
        }
        clockSetTo.append(setClock(call));
        connection.send(message.createReply());
    }

    QList<Held> m_held;
};

class tst_Timedate : public TestSuite
{
    Q_OBJECT

private slots:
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
    void slowConsentKeepsTheClockRunning_data();
    void slowConsentKeepsTheClockRunning();
    void dialogAnswersWhileWaiting_data();
    void dialogAnswersWhileWaiting();
    void leavingWhileWaitingAbandonsTheAnswer_data();
    void leavingWhileWaitingAbandonsTheAnswer();
    void waitEndsAtTheTimeout();

private:
    void publishService();
    // A clock that sets through the stand-in on the private bus.
    std::unique_ptr<QtSystemClock> serviceClock(int timeoutMs = TimedateClient::defaultTimeoutMs);
    // A dialog of either kind, shown, with `entry` typed, and OK pressed.
    std::unique_ptr<ClockDialog> openAndPressOk(bool date, const QString &entry);
    // Answers a request on the same connection and waits for it, so that every answer sent
    // before it has reached the client too.
    void flushAnswers();

    std::unique_ptr<PrivateBus> m_bus;
    QDBusConnection m_client{QString()};
    QDBusConnection m_server{QString()};
    FakeTimedate m_service;
    FakeDialogs m_dialogs;
    std::unique_ptr<QtSystemClock> m_clock;
    int m_connection = 0;
};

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
    m_service.reset();
    m_dialogs = FakeDialogs();
}

void tst_Timedate::cleanup()
{
    m_clock.reset();
    m_server.unregisterObject(TimedateClient::path);
    m_client = QDBusConnection(QString());
    m_server = QDBusConnection(QString());
    m_bus.reset();
    TestSuite::cleanup();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_Timedate::publishService()
{
    QVERIFY(
        m_server.registerObject(TimedateClient::path, &m_service, QDBusConnection::ExportAllSlots));
    QVERIFY(m_server.registerService(TimedateClient::service));
}

std::unique_ptr<QtSystemClock> tst_Timedate::serviceClock(int timeoutMs)
{
    const ClockSetter setter(m_client, &directMustNotRun, timeoutMs);
    return std::make_unique<QtSystemClock>(
        [setter](const ClockSetter::Setting &setting) { return setter.set(setting); });
}

std::unique_ptr<ClockDialog> tst_Timedate::openAndPressOk(bool date, const QString &entry)
{
    if (!m_clock)
        m_clock = serviceClock();
    std::unique_ptr<ClockDialog> dialog;
    if (date)
        dialog = std::make_unique<NewDate>(m_dialogs, *m_clock);
    else
        dialog = std::make_unique<NewTime>(m_dialogs, *m_clock);
    dialog->show();
    dialog->Text1->setText(entry);
    dialog->Command1_Click();
    return dialog;
}

void tst_Timedate::flushAnswers()
{
    const bool hold = std::exchange(m_service.hold, false);
    const QString refuseWith = std::exchange(m_service.refuseWith, QString());
    const auto request = TimedateClient(m_client).setTime(0, true);
    QVERIFY(waitForAnswer(*request));
    m_service.calls.removeLast();
    m_service.clockSetTo.removeLast();
    m_service.hold = hold;
    m_service.refuseWith = refuseWith;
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
    const auto request = TimedateClient(m_client).setTime(usec, false);
    QVERIFY(waitForAnswer(*request));
    QVERIFY2(request->accepted(), qPrintable(request->reason()));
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
    QTest::newRow("not authorized") << notAuthorized;
}

void tst_Timedate::refusals()
{
    QFETCH(QString, errorName);
    publishService();
    m_service.refuseWith = errorName;

    const ClockSetter setter(m_client, &directMustNotRun);
    const auto request = setter.set({QDateTime(QDate(2026, 12, 22), QTime(13, 45)), {}, false});
    QVERIFY(waitForAnswer(*request));
    QVERIFY(!request->accepted());
    QCOMPARE(m_service.calls.size(), 1);
    QVERIFY2(request->reason().contains(errorName), qPrintable(request->reason()));
}

void tst_Timedate::directSetterOnlyWithoutService_data()
{
    QTest::addColumn<bool>("directAccepts");
    QTest::addColumn<bool>("relative");

    QTest::newRow("direct setter accepts") << true << false;
    QTest::newRow("direct setter refuses") << false << false;
    QTest::newRow("direct setter moves the clock") << true << true;
}

void tst_Timedate::directSetterOnlyWithoutService()
{
    QFETCH(bool, directAccepts);
    QFETCH(bool, relative);
    QList<qint64> direct;
    QList<bool> directRelative;
    const ClockSetter setter(m_client, [&](qint64 usec, bool isRelative, QString *error) {
        direct.append(usec);
        directRelative.append(isRelative);
        if (!directAccepts)
            *error = QStringLiteral("Operation not permitted");
        return directAccepts;
    });
    const QDateTime moment(QDate(2026, 12, 22), QTime(13, 45), QTimeZone::utc());
    const QDateTime from = moment.addDays(-3).addSecs(-20);

    const auto request = setter.set({moment, from, relative});
    QVERIFY(request->isAnswered());
    QCOMPARE(request->accepted(), directAccepts);
    const qint64 expected =
        relative ? from.msecsTo(moment) * 1000 : moment.toMSecsSinceEpoch() * 1000;
    QCOMPARE(direct, QList<qint64>{expected});
    QCOMPARE(directRelative, QList<bool>{relative});
    QCOMPARE(request->reason().isEmpty(), directAccepts);

    // A bus that can start the service is asked, and its failure to start is a refusal.
    PrivateBus startable({TimedateClient::service});
    QVERIFY2(!startable.address().isEmpty(), qPrintable(startable.error()));
    const ClockSetter viaStartable(startable.connect(QStringLiteral("startable")),
                                   &directMustNotRun);
    const auto viaService = viaStartable.set({moment, from, relative});
    QVERIFY(waitForAnswer(*viaService));
    QVERIFY(!viaService->accepted());
    QVERIFY(!viaService->reason().isEmpty());
}

void tst_Timedate::momentsBefore1970AreRefused()
{
    publishService();
    const ClockSetter setter(m_client, &directMustNotRun);
    const QDateTime now(QDate(2026, 12, 22), QTime(13, 45));
    // A time of day alone carries 30 December 1899, which a date entry may hand on.
    for (const ClockSetter::Setting &setting :
         {ClockSetter::Setting{QDateTime(QDate(1899, 12, 30), QTime(19, 30)), now, false},
          ClockSetter::Setting{QDateTime(QDate(1899, 12, 30), QTime(19, 30)), now, true},
          ClockSetter::Setting{QDateTime(), now, false},
          ClockSetter::Setting{now, QDateTime(), true}}) {
        const auto request = setter.set(setting);
        QVERIFY(request->isAnswered());
        QVERIFY(!request->accepted());
        QVERIFY(!request->reason().isEmpty());
    }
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
    m_dialogs.messageAnswers = {IdOk};

    const QString entry = entryFor(date);
    const auto dialog = openAndPressOk(date, entry);

    QTRY_COMPARE(m_dialogs.messageCount(), 2);
    QCOMPARE(m_service.calls.size(), 1);
    const FakeDialogs::Shown error = m_dialogs.shown.last();
    QCOMPARE(error.text, date ? dateError : timeError);
    QCOMPARE(error.style, int(MbOk));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text1->text(), entry);
    QVERIFY(!dialog->isWaiting());
    QVERIFY(dialog->Command1->isEnabled());
}

// The moment handed to the service is the entry, in local time, on today's date; and
// the date entry moves the clock by whole days, so that it keeps today's time of day.
void tst_Timedate::dialogsSetThroughService()
{
    publishService();

    const QDate before = QDate::currentDate();
    const auto newTime = openAndPressOk(false, QStringLiteral("13:45:30"));
    QTRY_VERIFY(!newTime->isVisible());
    QCOMPARE(m_service.calls.size(), 1);
    QCOMPARE(m_service.calls[0].relative, false);
    const QDateTime setTime = QDateTime::fromMSecsSinceEpoch(m_service.calls[0].usecUtc / 1000);
    QCOMPARE(setTime.time(), QTime(13, 45, 0));
    QVERIFY(setTime.date() == before || setTime.date() == QDate::currentDate());

    const QTime timeBefore = QTime::currentTime();
    const auto newDate = openAndPressOk(true, QStringLiteral("1/5/27"));
    QTRY_VERIFY(!newDate->isVisible());
    const QTime timeAfter = QTime::currentTime();
    QCOMPARE(m_service.calls.size(), 2);
    QCOMPARE(m_service.calls[1].relative, true);
    const QDateTime setDate = m_service.clockSetTo.at(1);
    QCOMPARE(setDate.date(), QDate(2027, 1, 5));
    // Unless midnight passed meanwhile, the time of day lies between the two readings.
    if (timeBefore <= timeAfter) {
        QCOMPARE_GE(setDate.time(), timeBefore.addMSecs(-1));
        QCOMPARE_LE(setDate.time(), timeAfter);
    }
}

void tst_Timedate::slowConsentKeepsTheClockRunning_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QDate>("newDate");

    QTest::newRow("time: the minute chosen") << false << "7:30 PM" << QDate();
    QTest::newRow("date in winter: the time of day runs on")
        << true << "1/5/27" << QDate(2027, 1, 5);
    QTest::newRow("date in summer: the time of day runs on")
        << true << "7/1/27" << QDate(2027, 7, 1);
}

// While the prompt is up, the service's clock runs on by half a minute. A new time is the
// minute chosen all the same; a new date keeps the time of day the clock shows when the
// consent comes, as if the date alone had changed, daylight saving or not.
void tst_Timedate::slowConsentKeepsTheClockRunning()
{
    QFETCH(bool, date);
    QFETCH(QString, entry);
    QFETCH(QDate, newDate);
    publishService();
    m_service.hold = true;
    m_service.consentMs = 30000;

    const QTime timeBefore = QTime::currentTime();
    const auto dialog = openAndPressOk(date, entry);
    QTRY_COMPARE(m_service.heldCount(), 1);
    const QTime timeAfter = QTime::currentTime();
    QVERIFY(dialog->isWaiting());
    m_service.answerHeld();
    QTRY_VERIFY(!dialog->isVisible());

    QCOMPARE(m_service.clockSetTo.size(), 1);
    const QDateTime set = m_service.clockSetTo.constFirst();
    if (!date) {
        QCOMPARE(set.time(), QTime(19, 30));
        return;
    }
    QCOMPARE(set.date(), newDate);
    if (timeBefore > timeAfter || timeAfter > QTime(23, 59, 29))
        QSKIP("midnight passed, or would have, while the consent was awaited");
    QVERIFY2(set.time() >= timeBefore.addSecs(30).addMSecs(-1), qPrintable(set.toString()));
    QVERIFY2(set.time() <= timeAfter.addSecs(30), qPrintable(set.toString()));
}

void tst_Timedate::dialogAnswersWhileWaiting_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("answer"); // an error name; empty accepts

    QTest::newRow("time, accepted after the wait") << false << QString();
    QTest::newRow("time, refused after the wait") << false << notAuthorized;
    QTest::newRow("date, accepted after the wait") << true << QString();
    QTest::newRow("date, refused after the wait") << true << notAuthorized;
}

// While the service holds its answer the dialog takes clicks and typing, shows a busy
// cursor, and its label goes on following the clock; OK cannot send a second change.
void tst_Timedate::dialogAnswersWhileWaiting()
{
    QFETCH(bool, date);
    QFETCH(QString, answer);
    publishService();
    m_service.hold = true;
    const auto dialog = openAndPressOk(date, entryFor(date));
    QTRY_COMPARE(m_service.heldCount(), 1);

    QVERIFY(dialog->isWaiting());
    QCOMPARE(overrideCursor(), Qt::BusyCursor);
    QVERIFY(!dialog->Command1->isEnabled());
    QVERIFY(dialog->Command2->isEnabled());
    dialog->Text1->setFocus();
    QTest::keyClicks(dialog->Text1, QStringLiteral("x"));
    QCOMPARE(dialog->Text1->text(), entryFor(date) + u'x');
    auto *present = dialog->findChild<QLabel *>(date ? "Label4" : "Label3");
    present->clear();
    QVERIFY(QMetaObject::invokeMethod(dialog->Timer1, "timeout"));
    QVERIFY(present->text().startsWith(date ? "Date : " : "Time : "));

    dialog->Text1->setText(entryFor(date));
    dialog->Command1_Click();
    flushAnswers();
    QCOMPARE(m_service.calls.size(), 1);
    QCOMPARE(m_dialogs.messageCount(), 1);

    m_service.answerHeld(answer);
    QTRY_VERIFY(!dialog->isWaiting());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (answer.isEmpty()) {
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_dialogs.messageCount(), 1);
        QCOMPARE(m_service.clockSetTo.size(), 1);
    } else {
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_dialogs.messageTexts().last(), date ? dateError : timeError);
        QVERIFY(dialog->Command1->isEnabled());
        QCOMPARE(dialog->Text1->text(), entryFor(date));
        QVERIFY(m_service.clockSetTo.isEmpty());
    }
}

void tst_Timedate::leavingWhileWaitingAbandonsTheAnswer_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("answer"); // an error name, "accept", or "none"

    for (const bool date : {false, true}) {
        const char *dialog = date ? "date" : "time";
        QTest::addRow("%s, Cancel, accepted later", dialog) << date << "button"
                                                            << "accept";
        QTest::addRow("%s, Cancel, refused later", dialog) << date << "button" << notAuthorized;
        QTest::addRow("%s, close box, accepted later", dialog) << date << "close"
                                                               << "accept";
        QTest::addRow("%s, close box, never answered", dialog) << date << "close"
                                                               << "none";
    }
    QTest::newRow("date, closed and destroyed, refused later")
        << true << "destroy" << notAuthorized;
}

// Cancel and the close box end the wait at once and close the dialog. An answer that comes
// afterwards reaches nothing: no message, no window, and the clock is only ever set whole,
// by the service, from what was confirmed.
void tst_Timedate::leavingWhileWaitingAbandonsTheAnswer()
{
    QFETCH(bool, date);
    QFETCH(QString, way);
    QFETCH(QString, answer);
    publishService();
    m_service.hold = true;

    auto dialog = openAndPressOk(date, entryFor(date));
    QTRY_COMPARE(m_service.heldCount(), 1);
    QVERIFY(dialog->isWaiting());

    if (way == QLatin1String("button"))
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    else
        QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    QVERIFY(!dialog->isWaiting());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (way == QLatin1String("destroy"))
        dialog.reset();

    if (answer != QLatin1String("none"))
        m_service.answerHeld(answer == QLatin1String("accept") ? QString() : answer);
    flushAnswers();
    QCOMPARE(m_dialogs.messageCount(), 1);
    if (dialog)
        QVERIFY(!dialog->isVisible());
    QCOMPARE(m_service.calls.size(), 1);
    QCOMPARE(m_service.clockSetTo.size(), answer == QLatin1String("accept") ? 1 : 0);
}

// A service that never answers ends the wait at the timeout, as a refusal.
void tst_Timedate::waitEndsAtTheTimeout()
{
    publishService();
    m_service.hold = true;
    m_clock = serviceClock(200);

    const auto dialog = openAndPressOk(true, QStringLiteral("1/5/27"));
    QVERIFY(dialog->isWaiting());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isWaiting(), 10000);
    QCOMPARE(m_dialogs.messageTexts().last(), dateError);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->Command1->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(m_service.clockSetTo.isEmpty());
}

int main(int argc, char *argv[])
{
    // Set before Qt first reads the zone, so the whole process runs on Berlin time.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QApplication app(argc, argv);
    tst_Timedate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timedate.moc"
