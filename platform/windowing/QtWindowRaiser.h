/*
 * The window to the front on the platform the program runs on: on X11 with
 * the launch's startup id (X11Activation), on Wayland with its activation
 * token through Qt's own xdg-activation support, elsewhere (and without a
 * token) as Qt asks for the focus.
 */
#pragma once

#include "services/WindowRaiser.h"

class QtWindowRaiser : public WindowRaiser
{
public:
    void raise(QWidget &window, const ActivationToken &token) override;
};
