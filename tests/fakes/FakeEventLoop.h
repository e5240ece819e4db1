#pragma once

#include "services/EventLoop.h"

#include <functional>

// Records yields, waits and the program end; a test may run code at each of them
// (a wait runs the same code as a yield, as if the awaited event had just arrived).
class FakeEventLoop : public EventLoop
{
public:
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    void waitForEvents() override
    {
        ++waits;
        if (onYield)
            onYield();
    }
    void endProgram() override { ++ends; }
    bool ended() const override { return ends > 0; }

    int yields = 0;
    int waits = 0;
    int ends = 0;
    std::function<void()> onYield;
};
