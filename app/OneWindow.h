/*
 * Whether this start opens the window or leaves its request with the window
 * that is already running. A start that finds the name held hands over; if
 * the holder has just gone (the window ended in between), it tries to claim
 * the name once more and opens the window itself.
 */
#pragma once

#include "services/AppRequest.h"
#include "services/ApplicationBus.h"

enum class StartDecision {
    OpenWindow, // this start is the window: no other runs, or there is no bus
    HandedOver, // the running window has the request; this start ends with status 0
    NotAnswered // a window holds the name but did not answer; this start ends with status 1
};

StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request);
// The same, for a start that has already claimed the name once and had this answer.
StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request,
                              ApplicationBus::Claim claimed);
