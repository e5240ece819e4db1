/*
 * Builds the program's window on fakes and drives it by hand. The public constructors all end in
 * the private one, which fills the services, seeds the settings and only then creates the window.
 * From there, tests move the clock and run the timer's handler themselves.
 */
#include "TestRig.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

TestRig::TestRig(const QDateTime &start, const Seed &seedSettings)
    : TestRig(start, seedSettings, nullptr)
{}

TestRig::TestRig(const QDateTime &start, Notifier &notices)
    : TestRig(start, {}, &notices)
{}

TestRig::TestRig(const QDateTime &start, SleepWatch &sleeps)
    : TestRig(start, {}, nullptr, &sleeps)
{}

// Null notices or sleeps selects the rig's own fake. The window is declared last, so it is
// destroyed before the services it was given.
TestRig::TestRig(const QDateTime &start, const Seed &seedSettings, Notifier *notices,
                 SleepWatch *sleeps)
    : clock(start)
    , settings(configDir.path())
    , services{dialogs, settings,      clock,   beeper,
               events,  serial,        help,    notices ? *notices : notifier,
               files,   serialDevices, numbers, sleeps ? *sleeps : sleep,
               wake}
{
    if (seedSettings)
        seedSettings(settings);
    window = std::make_unique<Zantorin>(services, workDir.path());
    window->Timer1().stop();
}

TestRig::TestRig(const Seed &seedSettings)
    : TestRig(QDateTime(QDate(2026, 12, 22), QTime(9, 15, 0)), seedSettings)
{}

void TestRig::tick(qint64 seconds)
{
    // The clock moves first, so the handler meets the new time: tick(3) runs it once after three
    // seconds, ticks(3) three times.
    clock.advance(seconds);
    window->clockTick().Timer1_Timer();
}

void TestRig::ticks(int n)
{
    for (int i = 0; i < n; ++i)
        tick();
}

void TestRig::setCountdownFields(const QStringList &values)
{
    MainForm &f = form();
    f.Text1->setText(values.value(0));
    f.Text2->setText(values.value(1));
    f.Text3->setText(values.value(2));
    f.Text4->setText(values.value(3));
}

QStringList TestRig::countdownFields()
{
    MainForm &f = form();
    return {f.Text1->text(), f.Text2->text(), f.Text3->text(), f.Text4->text()};
}

QStringList TestRig::markedCaptionItems()
{
    QStringList marked;
    for (QAction *item : form().TDisp->actions()) {
        if (item->isChecked())
            marked << item->objectName();
    }
    return marked;
}
