#include "TestRig.h"

TestRig::TestRig(const QDateTime &start, const Seed &seedSettings)
    : clock(start)
    , settings(configDir.path())
    , services{dialogs, settings, clock, beeper, events, serial, help, notifier}
{
    if (seedSettings)
        seedSettings(settings);
    window = std::make_unique<Zantorin>(services);
    window->Timer1().stop();
}

TestRig::TestRig(const Seed &seedSettings)
    : TestRig(QDateTime(QDate(2026, 12, 22), QTime(9, 15, 0)), seedSettings)
{}

void TestRig::tick(qint64 seconds)
{
    clock.advance(seconds);
    window->clockTick().Timer1_Timer();
}

void TestRig::ticks(int n)
{
    for (int i = 0; i < n; ++i)
        tick();
}
