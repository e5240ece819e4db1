/*
 * Yield, wait and program end on the Qt event loop. The end closes every
 * top-level window without letting their close handlers run, then leaves the
 * loop; a wait that is still in progress returns and reports the end.
 */
#pragma once

#include "services/EventLoop.h"

class QtEventLoop : public EventLoop
{
public:
    void yield() override;
    void waitForEvents() override;
    void endProgram() override;
    bool ended() const override { return m_ended; }

private:
    bool m_ended = false;
};
