/*
 * Bringing the window to the front for a later start's request: restored if
 * it is minimized, raised, and given the focus with the token of the launch
 * that asked, which is what lets the desktop hand the focus over instead of
 * only marking the window as wanting attention.
 */
#pragma once

#include "services/AppRequest.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class WindowRaiser
{
public:
    virtual ~WindowRaiser() = default;
    virtual void raise(QWidget &window, const ActivationToken &token) = 0;
};
