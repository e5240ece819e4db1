/*
 * The two ways a handler deals with the event loop itself: letting pending
 * events run (the dialer's wait does this on every pass), and ending the
 * program, which closes every window at once and runs no further handler.
 */
#pragma once

class EventLoop
{
public:
    virtual ~EventLoop() = default;
    virtual void yield() = 0;
    virtual void endProgram() = 0;
};
