#include "TestRig.h"

TestRig::TestRig(const QDateTime &start)
    : clock(start)
    , settings(configDir.path())
    , services{dialogs, settings, clock, beeper, events}
{
    window = std::make_unique<Zantorin>(services);
    window->Timer1().stop();
}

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
