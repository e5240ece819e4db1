/*
 * The system beep through the windowing system's bell.
 */
#pragma once

#include "shell/services/Beeper.h"

class QtBeeper : public Beeper
{
public:
    void beep() override;
};
