/*
 * Routes notice clicks and requests to the window; both kinds of request meet in carryOut(), and
 * each path tests ended() before it acts.
 */
#include "app/WindowRequests.h"

#include "app/Zantorin.h"
#include "services/Notifier.h"
#include "services/WindowRaiser.h"

WindowRequests::WindowRequests(Zantorin &window, WindowRaiser &raiser)
    : m_window(window)
    , m_raiser(raiser)
{}

WindowRequests::~WindowRequests()
{
    // The handler holds this object's address, so it is cleared here, and the notifier must
    // outlive this object.
    if (m_notifier)
        m_notifier->setClickHandler({});
}

void WindowRequests::answerNoticeClicks(Notifier &notifier)
{
    m_notifier = &notifier;
    notifier.setClickHandler([this](const ActivationToken &token) {
        if (!m_window.ended())
            m_raiser.raise(m_window, token);
    });
}

void WindowRequests::handedOver(const AppRequest &request)
{
    if (m_window.ended())
        return;
    m_raiser.raise(m_window, request.token);
    carryOut(request);
}

void WindowRequests::startWith(const AppRequest &request)
{
    if (request.kind == AppRequest::Kind::Activate)
        return;
    // The request is captured by value because the call runs after this function returns; Qt drops
    // it if the window is destroyed first.
    QMetaObject::invokeMethod(
        &m_window, [this, request] { carryOut(request); }, Qt::QueuedConnection);
}

void WindowRequests::carryOut(const AppRequest &request)
{
    if (m_window.ended())
        return;
    switch (request.kind) {
    case AppRequest::Kind::Activate:
        break;
    case AppRequest::Kind::Open:
        m_window.links().take(request.link);
        break;
    case AppRequest::Kind::Dial:
        m_window.links().dial(request.number);
        break;
    }
}
