#include "app/OneWindow.h"

#include "services/ApplicationBus.h"

StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request)
{
    return startOrHandOver(bus, request, bus.claim());
}

StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request,
                              ApplicationBus::Claim claimed)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            claimed = bus.claim();
        if (claimed != ApplicationBus::Claim::Running)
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
    return StartDecision::NotAnswered;
}
