/*
 * Turns the bus's answers to a claim and a handover into one decision, and that decision into an
 * exit status, where an empty optional tells the caller to go on.
 */
#include "app/OneWindow.h"

#include "services/ApplicationBus.h"

#include <cstdio>

StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (bus.claim() != ApplicationBus::Claim::Running)
            return StartDecision::OpenWindow;
        switch (bus.handOver(request)) {
        case ApplicationBus::Handover::Delivered:
            return StartDecision::HandedOver;
        case ApplicationBus::Handover::Failed:
            return StartDecision::NotAnswered;
        case ApplicationBus::Handover::NoOwner:
            break;
        }
    }
    // Reached when both rounds found the name held and then no owner to take the request.
    return StartDecision::NotAnswered;
}

std::optional<int> exitStatusOf(StartDecision decision)
{
    switch (decision) {
    case StartDecision::OpenWindow:
        return std::nullopt;
    case StartDecision::HandedOver:
        return 0;
    case StartDecision::NotAnswered:
        break;
    }
    std::fputs("zantorin: the running window did not answer.\n", stderr);
    return 1;
}
