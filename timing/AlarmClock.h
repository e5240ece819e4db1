/*
 * The daily alarm. The alarm is nothing but the caption of Label9: either a
 * time of day in "Medium time" or the not-set text. Set, Snooze and Stop
 * rewrite it, always as their last step; the clock tick's alarm test beeps
 * while it equals the present time, so a set alarm rings for a whole minute
 * every day until it is stopped.
 *
 * The ticks can step over the alarm's minute: the computer slept, the program
 * was held, the clock was set forward. The first tick after it then rings
 * the alarm late, for one minute, if it comes within [Alarm] RingLate minutes
 * of the alarm time, and otherwise posts a "Missed alarm" notice that stays
 * until dismissed. Either way the alarm stays set for the next day.
 */
#pragma once

#include <QDateTime>
#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

class Beeper;
class DialogService;
class Notifier;
class SettingsStore;
class SystemClock;

// The services the alarm uses: the Set box and its messages, the clock of the alarm test,
// the beep and desktop notice while it rings, and the settings that say how late a missed
// alarm still rings.
struct AlarmServices
{
    DialogService &dialogs;
    const SystemClock &clock;
    Beeper &beeper;
    Notifier &notifier;
    const SettingsStore &settings;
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
    // The test at the end of every clock tick: one beep while the alarm is due, or while a
    // minute the ticks stepped over rings late.
    void alarmTest();

    static const QString &notSetText();

private:
    // Rings late, or tells of the missed alarm, when the ticks stepped over its minute.
    void catchUp(const QDateTime &now);
    bool ringingLate(const QDateTime &now) const;
    void postRinging(bool late);
    // The desktop notice goes up with the first beep of the minute, with the buttons Stop
    // and Snooze 5 min that run the window buttons' handlers, and goes down when
    // the ringing ends: Stop, Snooze or the minute passing.
    void withdrawNotice();

    AlarmServices m_services;
    AlarmControls m_controls;
    bool m_noticeUp = false;
    QDateTime m_previousTest;  // the reading of the last alarm test
    qint64 m_previousSecs = 0; // the same, in seconds since the epoch
    // A late ring lasts until then, while the alarm text is still the one it rings for.
    QDateTime m_lateUntil;
    QDateTime m_lateDue;
    QString m_lateText;
};
