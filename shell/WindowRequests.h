/*
 * Carries out what a start asks of the window (AppRequest): a link goes to
 * the phone links room, a number to dial at once likewise, and a request
 * handed over by a later start first brings the window to the front with
 * that start's activation token. After the program's end nothing is done.
 */
#pragma once

#include "shell/services/AppRequest.h"

class WindowRaiser;
class Zantorin;

class WindowRequests
{
public:
    WindowRequests(Zantorin &window, WindowRaiser &raiser);

    // A later start's request, as the bus delivers it.
    void handedOver(const AppRequest &request);
    // This start's own request: run from the event loop, once the window is on the screen.
    void startWith(const AppRequest &request);

private:
    void carryOut(const AppRequest &request);

    Zantorin &m_window;
    WindowRaiser &m_raiser;
};
