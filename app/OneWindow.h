/*
 * Whether this start opens the window or leaves its request with the window
 * that is already running. A start that finds the name held hands over; if
 * the holder has just gone (the window ended in between), it tries to claim
 * the name once more and opens the window itself. It runs before anything
 * of the window is made, so a start that hands over makes none of it.
 */
#pragma once

#include "services/AppRequest.h"
#include "services/ApplicationBus.h"

#include <optional>

enum class StartDecision {
    OpenWindow, // this start is the window: no other runs, or there is no bus
    HandedOver, // the running window has the request; this start ends with status 0
    NotAnswered // a window holds the name but did not answer; this start ends with status 1
};

StartDecision startOrHandOver(ApplicationBus &bus, const AppRequest &request);
// The exit status of a start that ends with this decision, which says why on standard error
// when it fails; nothing when this start opens the window.
std::optional<int> exitStatusOf(StartDecision decision);
