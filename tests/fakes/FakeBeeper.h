#pragma once

#include "services/Beeper.h"

// Counts beeps instead of sounding them.
class FakeBeeper : public Beeper
{
public:
    void beep() override { ++count; }
    int count = 0;
};
