/*
 * The system beep: the default sound, once per call, without waiting.
 */
#pragma once

class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};
