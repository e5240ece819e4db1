/*
 * Stores a request's single answer before signalling it.
 */
#include "services/ClockRequest.h"

std::unique_ptr<ClockRequest> ClockRequest::answered(bool accepted, const QString &reason)
{
    auto request = std::make_unique<ClockRequest>();
    // finished() fires here before a caller can connect, so callers must check isAnswered().
    request->answer(accepted, reason);
    return request;
}

void ClockRequest::answer(bool accepted, const QString &reason)
{
    if (m_answered)
        return;
    m_answered = true;
    m_accepted = accepted;
    m_reason = reason;
    emit finished();
}
