/*
 * A bus that answers claims and hand-overs from a script and records the
 * requests handed over. An unscripted claim answers First; an unscripted
 * hand-over answers Delivered.
 */
#pragma once

#include "services/ApplicationBus.h"

#include <QList>

class FakeApplicationBus : public ApplicationBus
{
public:
    Claim claim() override
    {
        ++claims;
        return claimAnswers.isEmpty() ? Claim::First : claimAnswers.takeFirst();
    }
    Handover handOver(const AppRequest &request) override
    {
        handedOver.append(request);
        return handoverAnswers.isEmpty() ? Handover::Delivered : handoverAnswers.takeFirst();
    }
    void setReceiver(Receiver r) override { receiver = std::move(r); }
    void release() override
    {
        ++releases;
        receiver = {};
    }

    QList<Claim> claimAnswers;
    QList<Handover> handoverAnswers;
    int claims = 0;
    int releases = 0;
    QList<AppRequest> handedOver;
    Receiver receiver;
};
