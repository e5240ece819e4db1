/*
 * The daily alarm. The alarm is nothing but the caption of Label9: either a
 * time of day in "Medium time" or the not-set text. Set, Snooze and Stop
 * rewrite it, always as their last step; the clock tick's alarm test beeps
 * while it equals the present time, so a set alarm rings for a whole minute
 * every day until it is stopped.
 */
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

class Beeper;
class DialogService;
class Notifier;
class SystemClock;

// The services the alarm uses: the Set box and its messages, the clock of the alarm test,
// and the beep and desktop notice while it rings.
struct AlarmServices
{
    DialogService &dialogs;
    const SystemClock &clock;
    Beeper &beeper;
    Notifier &notifier;
};

struct AlarmControls
{
    QLabel *Label9; // the alarm text
};

class AlarmClock
{
public:
    AlarmClock(const AlarmServices &services, const AlarmControls &controls);

    void Command14_Click(); // Set
    void Label9_Click();    // the alarm text itself: the same as Set
    void Command13_Click(); // Snooze five minutes
    void Command12_Click(); // Stop
    // The test at the end of every clock tick: one beep while the alarm is due.
    void alarmTest();

    static const QString &notSetText();

private:
    // The desktop notice goes up with the first beep of the minute, with the buttons Stop
    // and Snooze 5 min that run the window buttons' handlers, and goes down when
    // the ringing ends: Stop, Snooze or the minute passing.
    void withdrawNotice();

    AlarmServices m_services;
    AlarmControls m_controls;
    bool m_noticeUp = false;
};
