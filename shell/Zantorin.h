/*
 * The main window. It builds its controls from MainForm, owns the timing
 * subsystem (caption option, countdown, stopwatch, alarm and the clock tick)
 * and the one-second timer, and connects every button and menu item to its
 * handler. Start-up restores the saved settings into the controls; handlers
 * of rooms that are still to come are empty for now.
 */
#pragma once

#include "dialer/ModemDialer.h"
#include "dialer/PhonelstOpener.h"
#include "shell/MainForm.h"
#include "shell/platform/SecondTimer.h"
#include "shell/services/Services.h"
#include "timing/AlarmClock.h"
#include "timing/CaptionOptions.h"
#include "timing/ClockTick.h"
#include "timing/CountdownTimer.h"
#include "timing/StopwatchTimer.h"

#include <QMainWindow>

class Zantorin : public QMainWindow
{
    Q_OBJECT

public:
    explicit Zantorin(const Services &services, QWidget *parent = nullptr);

    MainForm &form() { return m_form; }
    CaptionOptions &captionOptions() { return m_options; }
    CountdownTimer &countdown() { return m_countdown; }
    StopwatchTimer &stopwatch() { return m_stopwatch; }
    AlarmClock &alarm() { return m_alarm; }
    ClockTick &clockTick() { return m_tick; }
    ModemDialer &dialer() { return m_dialer; }
    PhonelstOpener &phoneList() { return m_phonelst; }
    SecondTimer &Timer1() { return m_timer1; }

    void Form_Load();
    void Form_Activate();

protected:
    bool event(QEvent *event) override;

private:
    void connectHandlers();

    const Services m_services;
    MainForm m_form;
    CaptionOptions m_options;
    CountdownTimer m_countdown;
    StopwatchTimer m_stopwatch;
    AlarmClock m_alarm;
    ClockTick m_tick;
    ModemDialer m_dialer;
    PhonelstOpener m_phonelst;
    SecondTimer m_timer1;
};
