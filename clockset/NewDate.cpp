#include "clockset/NewDate.h"

#include "shell/FormKit.h"
#include "shell/services/Conversions.h"
#include "shell/services/DialogService.h"
#include "shell/services/SystemClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace FormKit;

NewDate::NewDate(DialogService &dialogs, SystemClock &clock, QWidget *parent)
    : ClockDialog(parent, "NewDate", "Change Computer Date?", twips(3660, 2895, 3705, 1095))
    , m_dialogs(dialogs)
    , m_clock(clock)
{
    setupUi();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
    Timer1->start();
}

void NewDate::setupUi()
{
    Label4 = addLabel(this, "Label4", " Date :", twips(0, 120, 2655, 375), Look::Boxed);
    Label4->setFont(sansFont(12));
    Label1 = addLabel(this, "Label1", " New Date:", twips(0, 600, 1215, 375), Look::Plain);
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

void NewDate::Form_Load()
{
    Timer1_Timer();
    Text1->setText(Conversions::dateText(m_clock.today()));
}

void NewDate::Timer1_Timer()
{
    Label4->setText(QStringLiteral("Date : ") + Conversions::dateText(m_clock.today()));
}

void NewDate::Command1_Click()
{
    const QString lineBreak = QString(QChar(10)) + QChar(13);
    const auto fail = [this] {
        m_dialogs.messageBox(QStringLiteral("Invalid date setting, try again!"), MbOk);
    };

    const auto newDate = Conversions::textToDateTime(Text1->text(), m_clock.today().year());
    if (!newDate) {
        fail();
        return;
    }
    const QString question =
        QStringLiteral("Are you sure you want to change the date?") + lineBreak + lineBreak +
        QStringLiteral("Doing so will change the date setting of your computer!");
    if (m_dialogs.messageBox(question, MbOkCancel, QStringLiteral("Are you sure?")) == IdOk) {
        QString reason;
        if (!m_clock.setDate(newDate->date(), &reason)) {
            fail();
            return;
        }
    }
    close();
}

void NewDate::Command2_Click()
{
    close();
}
