#include "clockset/NewTime.h"

#include "shell/FormKit.h"
#include "shell/services/Conversions.h"
#include "shell/services/DialogService.h"
#include "shell/services/SystemClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace FormKit;

NewTime::NewTime(DialogService &dialogs, SystemClock &clock, QWidget *parent)
    : ClockDialog(parent, "NewTime", "Change ComputerTime?", twips(3660, 2865, 3720, 1110))
    , m_dialogs(dialogs)
    , m_clock(clock)
{
    setupUi();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The label shows whole minutes; looking every second turns it over on time.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
    Timer1->start();
}

void NewTime::setupUi()
{
    Label3 = addLabel(this, "Label3", " Time :", twips(0, 120, 2655, 375), Look::Boxed);
    Label3->setFont(sansFont(12));
    Label1 = addLabel(this, "Label1", " New Time:", twips(0, 600, 1215, 375), Look::Plain);
    Label1->setFont(sansFont(12));
    Text1 = addField(this, "Text1", "Text1", twips(1200, 600, 1455, 375));
    Command1 = addButton(this, "Command1", "&OK", twips(2760, 120, 855, 375));
    Command1->setFont(sansFont(9.75));
    Command2 = addButton(this, "Command2", "&Cancel", twips(2760, 600, 855, 375));
    Command2->setFont(sansFont(9.75));
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");

    FormKit::setTabOrder({Text1, Command1, Command2});
    Text1->setFocus();
}

void NewTime::Form_Load()
{
    Timer1_Timer();
    Text1->setText(Conversions::formatMediumTime(m_clock.timeOfDay()));
}

void NewTime::Timer1_Timer()
{
    Label3->setText(QStringLiteral("Time : ") + Conversions::formatMediumTime(m_clock.timeOfDay()));
}

void NewTime::Command1_Click()
{
    const QString lineBreak = QString(QChar(10)) + QChar(13);
    const auto fail = [this] {
        m_dialogs.messageBox(QStringLiteral("Invalid time setting, try again!"), MbOk);
    };

    // Through "Medium time" first, so the seconds of the entry are dropped.
    const int year = m_clock.today().year();
    const auto newTime =
        Conversions::textToDateTime(Conversions::formatMediumTime(Text1->text(), year), year);
    if (!newTime) {
        fail();
        return;
    }
    const QString question =
        QStringLiteral("Are you sure you want to change the time?") + lineBreak + lineBreak +
        QStringLiteral("Doing so will change the time setting of your computer!");
    if (m_dialogs.messageBox(question, MbOkCancel, QStringLiteral("Are you sure?")) == IdOk) {
        QString reason;
        const QTime time(newTime->time().hour(), newTime->time().minute(), 0);
        if (!m_clock.setTimeOfDay(time, &reason)) {
            fail();
            return;
        }
    }
    close();
}

void NewTime::Command2_Click()
{
    close();
}
