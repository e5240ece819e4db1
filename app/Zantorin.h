/*
 * The main window. It builds its controls from MainForm, owns the timing
 * subsystem (caption option, countdown, stopwatch, alarm and the clock tick)
 * and the one-second timer, hands each room the few controls it works on,
 * and connects every button and menu item to its handler. Start-up restores
 * the saved settings into the controls. Numbers from outside the window
 * (phone number links, --dial) go to its PhoneLinks room.
 *
 * The window's life: Form_Activate refreshes the clock labels when the window
 * is first shown and whenever the focus comes back to it from another window
 * of the program (not from another application). Closing it, or File > Exit,
 * asks whether to save, and then the program ends: the timer stops, a dial in
 * progress hangs up, every window closes at once and no handler runs again.
 * endProgram() is that end without the question, for the termination signals
 * and the desktop session's end; it saves nothing.
 */
#pragma once

#include "app/MainForm.h"
#include "app/StartupSettings.h"
#include "dialer/ModemDialer.h"
#include "dialer/PhoneLinks.h"
#include "dialer/PhonelstOpener.h"
#include "help/HelpMessages.h"
#include "kit/ActivationTracker.h"
#include "kit/HelpKey.h"
#include "platform/windowing/WindowCaption.h"
#include "services/Services.h"
#include "timing/AlarmClock.h"
#include "timing/CaptionOptions.h"
#include "timing/ClockTick.h"
#include "timing/CountdownTimer.h"
#include "timing/SecondTimer.h"
#include "timing/SleepGuard.h"
#include "timing/StopwatchTimer.h"

#include <QMainWindow>

class DialFinder;

class Zantorin : public QMainWindow
{
    Q_OBJECT

public:
    // The phone list lives in phoneListFolder.
    Zantorin(const Services &services, const QString &phoneListFolder, QWidget *parent = nullptr);
    // The notices it posted cannot be answered once it is gone.
    ~Zantorin() override;

    MainForm &form() { return m_form; }
    CaptionOptions &captionOptions() { return m_options; }
    CountdownTimer &countdown() { return m_countdown; }
    StopwatchTimer &stopwatch() { return m_stopwatch; }
    ClockTick &clockTick() { return m_tick; }
    ModemDialer &dialer() { return m_dialer; }
    PhoneLinks &links() { return m_links; }
    PhonelstOpener &phoneList() { return m_phonelst; }
    SecondTimer &Timer1() { return m_timer1; }
    HelpMessages &helpMessages() { return m_help; }

    // What the Dialing window lists for the ways through a dial.
    void setDialFinder(DialFinder *finder) { m_dialFinder = finder; }

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void exit_Click();

    // The program end without the question; nothing is saved. Runs once.
    void endProgram();
    bool ended() const { return m_ended; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectHandlers();
    int askQuit(int style);
    void saveCurrent();
    void saveDefaults();
    void save(const StartupSettings::Values &values);

    const Services m_services;
    StartupSettings m_startup;
    MainForm m_form;
    WindowCaption m_caption;
    CaptionOptions m_options;
    CountdownTimer m_countdown;
    StopwatchTimer m_stopwatch;
    AlarmClock m_alarm;
    SleepGuard m_sleep;
    ClockTick m_tick;
    ModemDialer m_dialer;
    PhoneLinks m_links;
    HelpMessages m_help;
    PhonelstOpener m_phonelst;
    SecondTimer m_timer1;
    HelpKey m_helpKey;
    ActivationTracker m_activation;

    DialFinder *m_dialFinder = nullptr;
    bool m_shownOnce = false;
    bool m_asking = false;
    bool m_ended = false;
};
