/*
 * The ways a handler deals with the event loop itself: letting pending events
 * run (yield), sleeping until something happens and then letting it run (the
 * dialer's wait does this on every pass, so a dial that waits a minute costs
 * no processor time), and ending the program, which closes every window at
 * once and runs no further handler.
 */
#pragma once

class EventLoop
{
public:
    virtual ~EventLoop() = default;
    // Handles every pending event once, then returns.
    virtual void yield() = 0;
    // Sleeps until at least one event is pending (input on an open serial port, a click,
    // a timer), then handles the pending events once, as yield() does.
    virtual void waitForEvents() = 0;
    virtual void endProgram() = 0;
    // True once endProgram() has run: a handler still waiting must leave without more work.
    virtual bool ended() const = 0;
};
