/*
 * Ties the main window together. The controls are built first and handed to the rooms, then the
 * signals are connected, the saved settings restored and the one-second timer started. After that
 * a click or menu choice goes through a lambda to the room that handles it, and each timeout goes
 * to the clock tick, which was given the stopwatch, countdown, alarm and caption options.
 */
#include "shell/Zantorin.h"

#include "shell/ClickLabel.h"
#include "shell/services/Conversions.h"
#include "shell/services/SettingsStore.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString appName = QStringLiteral("Zantorin");

// The controls exist before any room is built, since rooms are handed the controls they use.
MainForm builtForm(QMainWindow *window)
{
    // MainForm holds just pointers, so returning it by value copies no widget.
    MainForm form;
    form.setupUi(window);
    return form;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. m_form
// must stay ahead of the rooms, the timing rooms ahead of m_tick, and m_dialer ahead of
// m_phonelst, because each is passed to the later ones.
Zantorin::Zantorin(const Services &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_form(builtForm(this))
    , m_options(m_form)
    , m_countdown(m_services, m_form)
    , m_stopwatch(m_services, m_form)
    , m_alarm(m_services, m_form)
    , m_tick(m_services, m_form, this, {m_stopwatch, m_countdown, m_alarm, m_options})
    , m_dialer(m_services, {m_form.Text5, m_form.DialButton, m_form.CancelButton, m_form.Check1},
               m_stopwatch)
    , m_phonelst(m_services, {m_form.Text5}, m_dialer)
    , m_timer1(m_services.clock, this)
{
    connectHandlers();
    Form_Load();
    connect(&m_timer1, &SecondTimer::timeout, this, [this] { m_tick.Timer1_Timer(); });
    // Last, so that the first tick finds its handler connected and the saved option restored.
    m_timer1.start();
}

void Zantorin::Form_Load()
{
    const SettingsStore &store = m_services.settings;
    // A stored option that is no number at all falls back to the default;
    // any other number is taken as it is (outside 1 to 5 it marks nothing).
    const auto opt = Conversions::textToInt16(store.read(
        appName, QStringLiteral("StartUp"), QStringLiteral("LastOpt"), QStringLiteral("1")));
    m_options.opt = opt ? *opt : 1;
    m_form.Label9->setText(store.read(appName, QStringLiteral("Startup"),
                                      QStringLiteral("LastAlarm"), AlarmClock::notSetText()));
    m_form.Text5->setText(
        store.read(appName, QStringLiteral("Startup"), QStringLiteral("Lastnum"), QString()));
    // Takes no argument, so opt has to be set by now.
    m_options.markCurrent();
}

void Zantorin::Form_Activate()
{
    // Writes the labels at once on activation instead of leaving them to the next tick.
    m_tick.writeClockLabels();
}

bool Zantorin::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    // Activation is passed on too, since QMainWindow has its own handling of the event.
    return QMainWindow::event(event);
}

// To be called once: a second call would connect each signal again, and one click would then run
// its handler twice. The lambdas take no argument, which drops the checked flag that the buttons'
// clicked and the actions' triggered carry.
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

    connect(f.Ptime, &QAction::triggered, this, [this] { m_options.Ptime_Click(); });
    connect(f.Tmer, &QAction::triggered, this, [this] { m_options.Tmer_Click(); });
    connect(f.Sw, &QAction::triggered, this, [this] { m_options.Sw_Click(); });
    connect(f.AT, &QAction::triggered, this, [this] { m_options.AT_Click(); });
    connect(f.title, &QAction::triggered, this, [this] { m_options.title_Click(); });

    connect(f.DialButton, &QPushButton::clicked, this, [this] { m_dialer.DialButton_Click(); });
    connect(f.CancelButton, &QPushButton::clicked, this, [this] { m_dialer.CancelButton_Click(); });
    connect(f.plist, &QAction::triggered, this, [this] { m_phonelst.show(); });
    connect(f.Command1, &QPushButton::clicked, this, [this] { m_phonelst.show(); });

    // The clock dialogs, help and the quit question
    // come with their own rooms; their controls are in place and do nothing yet.
}
