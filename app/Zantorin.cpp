/*
 * Ties the rooms to their controls, restores the saved values and brings the ways out together in
 * endProgram(). Clicks and the one-second tick reach the rooms through the lambdas set up here.
 * Two flags steer the end: m_asking keeps a second quit question away, and m_ended makes late
 * calls return at once. What is saved is saved after the question is answered and before
 * endProgram().
 */
#include "app/Zantorin.h"

#include "clockset/NewDate.h"
#include "clockset/NewTime.h"
#include "dialer/DialingWindow.h"
#include "kit/ClickLabel.h"
#include "services/DialogService.h"
#include "services/EventLoop.h"
#include "services/Notifier.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The controls exist before any room is built, since rooms are handed the controls they use.
MainForm builtForm(QMainWindow *window)
{
    MainForm form;
    form.setupUi(window);
    return form;
}

} // namespace

// Members are built in the order the header declares, and this list relies on it: the form comes
// before the rooms that take its controls, and m_dialer before m_links and m_phonelst. The
// callback for m_sleep names m_tick, which is built later, so it must not be called during
// m_sleep's own construction.
Zantorin::Zantorin(const Services &services, const QString &phoneListFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_startup(services.settings)
    , m_form(builtForm(this))
    , m_caption(this)
    , m_options({m_form.Ptime, m_form.Sw, m_form.AT, m_form.Tmer, m_form.title})
    , m_countdown({services.dialogs, services.clock, services.beeper, services.notifier},
                  {m_form.Text1, m_form.Text2, m_form.Text3, m_form.Text4, m_form.Command6})
    , m_stopwatch(services.clock, {m_form.Label2, m_form.Label10, m_form.Command7})
    , m_alarm(
          {services.dialogs, services.clock, services.beeper, services.notifier, services.settings},
          {m_form.Label9})
    , m_sleep({services.clock, services.sleep, services.wake}, {m_form.Label9}, m_countdown,
              [this] {
                  // After the end no handler runs, a wake's tick neither.
                  if (!m_ended)
                      m_tick.Timer1_Timer();
              })
    , m_tick(services.clock,
             {m_form.Label3, m_form.Label4, m_form.Text1, m_form.Text2, m_form.Text3, m_form.Text4,
              m_form.Label2, m_form.Label9},
             m_caption, {m_stopwatch, m_countdown, m_alarm, m_options, m_sleep})
    , m_dialer({services.dialogs, services.serial, services.events, services.beeper},
               {m_form.Text5, m_form.DialButton, m_form.CancelButton, m_form.Check1}, m_stopwatch)
    , m_links(services.dialogs, services.settings, services.numbers,
              {m_form.Text5, m_form.DialButton}, m_dialer)
    , m_help(m_services.dialogs)
    , m_phonelst(services.dialogs, services.files, {m_form.Text5}, m_dialer, m_help,
                 phoneListFolder)
    , m_timer1(m_services.clock, this)
    , m_helpKey(m_services.help, HelpMessages::helpFileName())
    , m_activation(this, ActivationTracker::ModalWindows::AreOtherWindows)
{
    connectHandlers();
    // Comes before the timer's start, so no timer tick meets the form without its saved values.
    Form_Load();
    connect(&m_activation, &ActivationTracker::activated, this, [this] { Form_Activate(); });
    connect(&m_timer1, &SecondTimer::timeout, this, [this] { m_tick.Timer1_Timer(); });
    m_timer1.start();
}

Zantorin::~Zantorin()
{
    m_services.notifier.withdraw(Notifier::Notice::Countdown);
    m_services.notifier.withdraw(Notifier::Notice::Alarm);
    m_services.notifier.withdraw(Notifier::Notice::MissedAlarm);
}

void Zantorin::Form_Load()
{
    const StartupSettings::Values saved = m_startup.load();
    m_options.opt = saved.opt;
    m_form.Label9->setText(saved.alarm);
    m_form.Text5->setText(saved.number);
    // Needs opt set first. A stored "abc" has become 1 by now, while a stored "7" is still 7 and
    // marks no entry.
    m_options.markCurrent();
}

void Zantorin::Form_Activate()
{
    if (m_ended)
        return;
    m_tick.writeClockLabels();
}

void Zantorin::Form_Unload()
{
    if (m_ended || m_asking)
        return;
    // There is no Cancel here, so the program ends whatever the answer, which only picks what is
    // stored. No does not keep the old values: it writes option 1, the not-set alarm text and an
    // empty number over them.
    const int answer = askQuit(MbYesNo);
    // The program may have ended while the question waited (a signal, the session's end).
    if (m_ended)
        return;
    // A dial under way hangs up first, so the number box shows the number, not "Dialing".
    m_dialer.endOfProgram();
    if (answer == IdNo)
        saveDefaults();
    else if (answer == IdYes)
        saveCurrent();
    endProgram();
}

void Zantorin::exit_Click()
{
    if (m_ended || m_asking)
        return;
    const int answer = askQuit(MbYesNoCancel);
    if (m_ended || answer == IdCancel)
        return;
    m_dialer.endOfProgram();
    if (answer == IdNo) {
        saveDefaults();
        endProgram();
        return;
    }
    if (answer == IdYes) {
        saveCurrent();
        endProgram();
    }
}

void Zantorin::endProgram()
{
    if (m_ended)
        return;
    // Set before the calls below, so that anything they set off finds the program ended: a close
    // they cause is accepted without a question, and aboutToQuit, also connected to this method,
    // returns at the test above.
    m_ended = true;
    m_timer1.stop();
    // Needed for the ways that skip the question, such as a signal. After an answered question
    // this is the second call, so the dialer has to bear being told twice.
    m_dialer.endOfProgram();
    m_services.events.endProgram();
}

int Zantorin::askQuit(int style)
{
    // Up only while the box waits; meanwhile closeEvent() refuses to close, and exit_Click() and
    // Form_Unload() return without asking.
    m_asking = true;
    const int answer = m_services.dialogs.messageBox(
        QStringLiteral("Quitting Zantorin!  Do you wish to save the present Alarm, Phone Number "
                       "and Display settings?"),
        style, QStringLiteral("Quit"));
    m_asking = false;
    return answer;
}

void Zantorin::saveCurrent()
{
    save({m_options.opt, m_form.Label9->text(), m_form.Text5->text()});
}

void Zantorin::saveDefaults()
{
    save(StartupSettings::defaults());
}

// A save that fails is told before the end, which follows all the same.
void Zantorin::save(const StartupSettings::Values &values)
{
    QString reason;
    if (m_startup.save(values, &reason))
        return;
    // One arg() call fills both places in a single pass, so a location that itself contains "%2"
    // is not taken for a place to fill.
    m_services.dialogs.messageBox(
        QStringLiteral("The alarm, phone number and display settings could not be saved in "
                       "%1: %2.")
            .arg(m_startup.location(), reason));
}

void Zantorin::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event again when a minimised window is restored. Only the first one tells
    // the tracker and writes the labels; later refreshes come from the tracker's signal.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_activation.shown();
        Form_Activate();
    }
}

void Zantorin::closeEvent(QCloseEvent *event)
{
    // A second close while the question waits would ask it twice.
    if (m_asking) {
        event->ignore();
        return;
    }
    // After the end no handler runs: a late close only closes.
    if (!m_ended)
        Form_Unload();
    // The program has ended by now on either path, since Form_Unload() returns only after that.
    event->accept();
}

void Zantorin::connectHandlers()
{
    MainForm &f = m_form;

    connect(f.Command10, &QPushButton::clicked, this, [this] { m_countdown.Command10_Click(); });
    connect(f.Command6, &QPushButton::clicked, this, [this] { m_countdown.Command6_Click(); });
    connect(f.Command9, &QPushButton::clicked, this, [this] { m_countdown.Command9_Click(); });
    connect(f.Command11, &QPushButton::clicked, this, [this] { m_countdown.Command11_Click(); });

    connect(f.Command2, &QPushButton::clicked, this, [this] { m_stopwatch.Command2_Click(); });
    connect(f.Command3, &QPushButton::clicked, this, [this] { m_stopwatch.Command3_Click(); });
    connect(f.Command7, &QPushButton::clicked, this, [this] { m_stopwatch.Command7_Click(); });
    connect(f.Command4, &QPushButton::clicked, this, [this] { m_stopwatch.Command4_Click(); });
    connect(f.Command5, &QPushButton::clicked, this, [this] { m_stopwatch.Command5_Click(); });

    connect(f.Command14, &QPushButton::clicked, this, [this] { m_alarm.Command14_Click(); });
    connect(f.Label9, &ClickLabel::clicked, this, [this] { m_alarm.Label9_Click(); });
    connect(f.Command13, &QPushButton::clicked, this, [this] { m_alarm.Command13_Click(); });
    connect(f.Command12, &QPushButton::clicked, this, [this] { m_alarm.Command12_Click(); });

    // triggered() follows the user's choice and not setChecked(), so a mark set in code does not
    // run these handlers.
    connect(f.Ptime, &QAction::triggered, this, [this] { m_options.Ptime_Click(); });
    connect(f.Tmer, &QAction::triggered, this, [this] { m_options.Tmer_Click(); });
    connect(f.Sw, &QAction::triggered, this, [this] { m_options.Sw_Click(); });
    connect(f.AT, &QAction::triggered, this, [this] { m_options.AT_Click(); });
    connect(f.title, &QAction::triggered, this, [this] { m_options.title_Click(); });

    connect(f.DialButton, &QPushButton::clicked, this, [this] { m_dialer.DialButton_Click(); });
    connect(f.CancelButton, &QPushButton::clicked, this, [this] { m_dialer.CancelButton_Click(); });
    connect(f.plist, &QAction::triggered, this, [this] { m_phonelst.show(); });
    connect(f.Command1, &QPushButton::clicked, this, [this] { m_phonelst.show(); });

    // ct_Click and cd_Click: a fresh dialog each time, modal, gone when it closes.
    connect(f.ct, &QAction::triggered, this,
            [this] { NewTime(m_services.dialogs, m_services.clock, this).exec(); });
    connect(f.cd, &QAction::triggered, this,
            [this] { NewDate(m_services.dialogs, m_services.clock, this).exec(); });

    // m_dialFinder is read at each opening rather than now: it is still null while the constructor
    // connects, and setDialFinder() is called later.
    connect(f.dialing, &QAction::triggered, this, [this] {
        DialingWindow({m_services.dialogs, m_services.settings, m_services.serialDevices,
                       m_services.numbers, m_dialFinder},
                      this)
            .exec();
    });

    // Goes by exit_Click(), where Cancel keeps the program running; closing the window goes by
    // closeEvent() and Form_Unload() instead.
    connect(f.exit, &QAction::triggered, this, [this] { exit_Click(); });
    connect(f.abouth, &QAction::triggered, this, [this] { m_help.abouth_Click(); });
    connect(f.BHelp, &QAction::triggered, this, [this] { m_help.BHelp_Click(); });
}
