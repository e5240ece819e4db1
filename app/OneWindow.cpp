#include "app/OneWindow.h"

#include "services/ApplicationBus.h"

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
    return StartDecision::NotAnswered;
}
