#pragma once

#include "services/EventLoop.h"

#include <QTest>

#include <functional>

// Records yields, waits and the program end; a test may run code at each of them
// (a wait runs the same code as a yield, as if the awaited event had just arrived).
//
// A wait that nothing ends (an answer the dialer does not take, a Cancel that does not
// cancel) would spin for ever: after maxWaits waits the test fails, and the program ends,
// which ends every wait.
class FakeEventLoop : public EventLoop
{
public:
    static constexpr int maxWaits = 100000;

    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    void waitForEvents() override
    {
        ++waits;
        if (waits == maxWaits) {
            QTest::qFail("the wait went on for 100000 passes: nothing the test did ended it",
                         __FILE__, __LINE__);
            ++ends;
            return;
        }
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
