/*
 * The countdown timer of the main window. Its setting and its display are the
 * four fields Text1 to Text4 (days, hours, minutes, seconds): Start reads them,
 * every tick writes the remaining time back into them, and a countdown whose
 * fields all read zero beeps once a tick until it is stopped. The remaining
 * time is measured on the system clock from the moment of Start, so a late
 * tick or a changed clock moves the display, never the count. A countdown
 * whose end the ticks stepped over by a minute or more (the computer slept)
 * rings at once, and its notice says when it ran out.
 */
#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

class Beeper;
class DialogService;
class Notifier;
class SystemClock;

// The services the countdown uses: the invalid-setting message, the clock it measures
// against, and the beep and desktop notice when it has run out.
struct CountdownServices
{
    DialogService &dialogs;
    const SystemClock &clock;
    Beeper &beeper;
    Notifier &notifier;
};

struct CountdownControls
{
    QLineEdit *Text1;      // days
    QLineEdit *Text2;      // hours
    QLineEdit *Text3;      // minutes
    QLineEdit *Text4;      // seconds
    QPushButton *Command6; // Pause or Resume
};

class CountdownTimer
{
public:
    CountdownTimer(const CountdownServices &services, const CountdownControls &controls);

    void Command10_Click(); // Start
    void Command6_Click();  // Pause or Resume
    void Command9_Click();  // Reset
    void Command11_Click(); // Stop
    // One step of a running countdown; the clock tick calls it while runtimer is 1.
    void Timerproc();

    // The countdown's variables, read by the clock tick and by the tests.
    int runtimer = 0;
    int d = 0, h = 0, m = 0, s = 0; // the setting last read by Start
    std::int64_t ttimer = 0;        // the setting in seconds
    QDateTime Timertime;            // the moment the elapsed seconds count from
    std::int64_t tta = 0;           // seconds elapsed at the last step; Resume counts on from it

private:
    // Whether all four fields read zero. A field that is no number shows the
    // message and stops the countdown; the answer is then empty.
    std::optional<bool> allFieldsZeroOrStop();
    void writeFields(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                     std::int64_t seconds);
    void showInvalidSetting();
    // One beep, with the notice if it is not up yet.
    void ring(const QString &noticeText);
    // The desktop notice goes up with the first beep and down when the beeping is silenced.
    // Its Stop button runs Command11_Click, as the window's Stop button does.
    void withdrawNotice();

    CountdownServices m_services;
    CountdownControls m_controls;
    // While the message is up, ticks keep coming; they must not ask a second time.
    bool m_reporting = false;
    bool m_noticeUp = false;
};
