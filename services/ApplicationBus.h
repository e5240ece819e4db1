/*
 * The one running window, found through the session bus. The first start
 * claims the program's name on the bus (its desktop id) and from then on
 * receives the requests of later starts; a later start finds the name taken
 * and hands its request over instead of opening a window of its own. Where
 * there is no session bus, every start is its own window.
 *
 * Requests reach the receiver from the event loop, after the start that sent
 * them has had its answer, so a message box or a dial that a request leads to
 * never keeps that start waiting.
 */
#pragma once

#include "services/AppRequest.h"

#include <functional>

class ApplicationBus
{
public:
    enum class Claim {
        First,   // the name is this start's: it opens the window
        Running, // another start holds the name: hand over to it
        NoBus,   // no session bus, or it would not give an answer
    };
    enum class Handover {
        Delivered, // the running window has the request
        NoOwner,   // nobody holds the name any more (the window has just ended)
        Failed,    // the running window did not answer
    };
    using Receiver = std::function<void(const AppRequest &)>;

    virtual ~ApplicationBus() = default;

    virtual Claim claim() = 0;
    virtual Handover handOver(const AppRequest &request) = 0;
    // After a First claim. Requests that came before the receiver are handed to it then.
    virtual void setReceiver(Receiver receiver) = 0;
    // Lets the name go and drops the receiver: the window's end, before the window goes.
    virtual void release() = 0;
};
