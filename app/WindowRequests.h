/*
 * Carries out what a start asks of the window (AppRequest): a link goes to
 * the phone links room, a number to dial at once likewise, and a request
 * handed over by a later start first brings the window to the front with
 * that start's activation token. A click on one of the program's desktop
 * notices brings the window to the front likewise, with the token the
 * notification server passed. After the program's end nothing is done.
 */
#pragma once

#include "services/AppRequest.h"

class Notifier;
class WindowRaiser;
class Zantorin;

class WindowRequests
{
public:
    WindowRequests(Zantorin &window, WindowRaiser &raiser);
    ~WindowRequests();
    WindowRequests(const WindowRequests &) = delete;
    WindowRequests &operator=(const WindowRequests &) = delete;

    // From now on a click on one of the notifier's notices brings the window to the front.
    void answerNoticeClicks(Notifier &notifier);
    // A later start's request, as the bus delivers it.
    void handedOver(const AppRequest &request);
    // This start's own request: run from the event loop, once the window is on the screen.
    void startWith(const AppRequest &request);

private:
    void carryOut(const AppRequest &request);

    Zantorin &m_window;
    WindowRaiser &m_raiser;
    Notifier *m_notifier = nullptr;
};
