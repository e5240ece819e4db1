/*
 * Yield and program end on the Qt event loop. The end closes every top-level
 * window without letting their close handlers run, then leaves the loop.
 */
#pragma once

#include "shell/services/EventLoop.h"

class QtEventLoop : public EventLoop
{
public:
    void yield() override;
    void endProgram() override;
    bool ended() const { return m_ended; }

private:
    bool m_ended = false;
};
