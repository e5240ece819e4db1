/*
 * Two days on the fake clock, second by second, in New York across each
 * daylight-saving change: from the Saturday morning before it to the Monday
 * morning after. The stopwatch runs all the while, a countdown of 1 day
 * 23 hours runs out, a daily alarm rings on both mornings, and the caption
 * goes through every option in turn. At every tick the displays, the caption
 * and the beeps are what they must be; at the end the stopwatch shows exactly
 * the 48 hours that passed, and the heap holds no more than it did after the
 * first hour.
 */
#include "NewYorkTime.h"
#include "TestRig.h"
#include "TestSuite.h"

#include "kit/ClickLabel.h"
#include "services/DateTimeText.h"
#include "timing/CaptionText.h"
#include "timing/CountdownRules.h"
#include "timing/StopwatchText.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTORIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTORIN_ASAN 1
#endif
#endif
#ifdef ZANTORIN_ASAN
// The address sanitizer's own count of the bytes handed out; its malloc keeps no mallinfo.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now.
qint64 heapInUse()
{
#ifdef ZANTORIN_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

constexpr qint64 hour = 3600;
constexpr qint64 soakSeconds = 48 * hour;
constexpr qint64 countdownSeconds = 47 * hour; // 1 day 23 hours
const QString alarmText = QStringLiteral("07:30 AM");

// A heap that holds on to a few bytes a tick would be over this by far after two days.
constexpr qint64 heapSlack = 64 * 1024;

} // namespace

class tst_Soak : public TestSuite
{
    Q_OBJECT

private slots:
    void twoDays_data();
    void twoDays();
};

void tst_Soak::twoDays_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("endsAt");
    QTest::newRow("autumn: Saturday 9 AM EDT to Monday 8 AM EST")
        << QDateTime(QDate(2026, 10, 31), QTime(9, 0)) << "Mon Nov 2 2026 08:00 AM";
    QTest::newRow("spring: Saturday 9 AM EST to Monday 10 AM EDT")
        << QDateTime(QDate(2026, 3, 7), QTime(9, 0)) << "Mon Mar 9 2026 10:00 AM";
}

void tst_Soak::twoDays()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, endsAt);

    TestRig rig(start);
    MainForm &f = rig.form();
    rig.dialogs.inputAnswers = {QStringLiteral("7:30 am")};
    f.Command14->click();
    QCOMPARE(f.Label9->text(), alarmText);
    f.Command2->click();
    rig.setCountdownFields({"1", "23", "0", "0"});
    f.Command10->click();

    // The caption options in menu order, a new one every three hours.
    const QList<std::pair<QAction *, int>> options = {
        {f.Ptime, 1}, {f.Sw, 3}, {f.AT, 4}, {f.Tmer, 2}, {f.title, 5}};
    int option = 0;

    QStringList wrong;
    const auto fault = [&wrong](qint64 elapsed, const QString &what) {
        if (wrong.size() < 8)
            wrong << QStringLiteral("at %1 s: %2").arg(elapsed).arg(what);
    };
    int alarmBeeps[2] = {0, 0}; // on the first and the second morning
    qint64 heapAfterFirstHour = 0;
    bool countdownStopped = false;

    for (qint64 elapsed = 1; elapsed <= soakSeconds; ++elapsed) {
        if (elapsed % (3 * hour) == 1) {
            options[option % options.size()].first->trigger();
            ++option;
        }
        const int beepsBefore = rig.beeper.count;
        rig.tick(1);
        const QDateTime now = rig.clock.now();
        const int beeps = rig.beeper.count - beepsBefore;

        const QString stopwatch = stopwatchText(elapsed);
        if (f.Label2->text() != stopwatch)
            fault(elapsed, QStringLiteral("stopwatch %1, not %2").arg(f.Label2->text(), stopwatch));

        const qint64 left = qMax<qint64>(countdownSeconds - elapsed, 0);
        const CountdownRules::Fields split = CountdownRules::split(left);
        const QStringList fields =
            countdownStopped
                ? QStringList{"0", "0", "0", "0"}
                : QStringList{QString::number(split.days), QString::number(split.hours),
                              QString::number(split.minutes), QString::number(split.seconds)};
        if (rig.countdownFields() != fields)
            fault(elapsed, QStringLiteral("countdown %1, not %2")
                               .arg(rig.countdownFields().join(u':'), fields.join(u':')));

        // The countdown writes its zeros at its very second and beeps from the next tick on;
        // ten seconds of that, then Stop.
        const bool countdownRings = !countdownStopped && elapsed > countdownSeconds;
        const bool alarmRings = Conversions::formatMediumTime(now) == alarmText;
        if (beeps != int(countdownRings) + int(alarmRings))
            fault(elapsed, QStringLiteral("%1 beeps at %2").arg(beeps).arg(now.toString()));
        if (alarmRings)
            ++alarmBeeps[elapsed < 24 * hour ? 0 : 1];
        if (countdownRings && elapsed == countdownSeconds + 10) {
            f.Command11->click();
            countdownStopped = true;
        }

        const int opt = options[(option - 1) % options.size()].second;
        QString caption;
        switch (opt) {
        case 1:
            caption = QStringLiteral("Time : ") + Conversions::formatMediumTime(now);
            break;
        case 2:
            caption = countdownCaption(fields[0], fields[1], fields[2], fields[3]);
            break;
        case 3:
            caption = QStringLiteral("Stop : ") + stopwatch;
            break;
        case 4:
            caption = QStringLiteral("Alarm : ") + alarmText;
            break;
        default:
            caption = QStringLiteral("StopWatch, Timer v1");
        }
        if (rig.window->windowTitle() != caption)
            fault(elapsed, QStringLiteral("caption \"%1\", not \"%2\"")
                               .arg(rig.window->windowTitle(), caption));

        if (elapsed == hour)
            heapAfterFirstHour = heapInUse();
    }

    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    QCOMPARE(rig.clock.now().toString(QStringLiteral("ddd MMM d yyyy hh:mm AP")), endsAt);
    QCOMPARE(f.Label2->text(), QStringLiteral("48:00:00"));
    QVERIFY(countdownStopped);
    QCOMPARE(alarmBeeps[0], 60);
    QCOMPARE(alarmBeeps[1], 60);
    QCOMPARE_GE(option, 2 * int(options.size()));
    const qint64 growth = heapInUse() - heapAfterFirstHour;
    QVERIFY2(growth < heapSlack,
             qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(growth)));
}

int main(int argc, char *argv[])
{
    return runOnNewYorkTime<tst_Soak>(argc, argv);
}

#include "tst_soak.moc"
