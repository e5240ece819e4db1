#pragma once

#include "shell/services/EventLoop.h"

#include <functional>

// Records yields and the program end; a test may run code at each yield.
class FakeEventLoop : public EventLoop
{
public:
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    void endProgram() override { ++ends; }

    int yields = 0;
    int ends = 0;
    std::function<void()> onYield;
};
