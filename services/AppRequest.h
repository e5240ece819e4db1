/*
 * What a start of the program asks of the window: only to come to the front
 * (a start without arguments), to take a phone number link (a tel: argument,
 * or a link the desktop opens), or to dial a number at once (--dial). A later
 * start hands its request to the running window over the bus; the first start
 * makes its own once the window is shown.
 *
 * The launch's activation token travels with a handed-over request, so that
 * the desktop lets the running window take the focus: the Wayland token
 * (XDG_ACTIVATION_TOKEN, "activation-token") or the X11 startup id
 * (DESKTOP_STARTUP_ID, "desktop-startup-id"). Either may be empty.
 */
#pragma once

#include <QString>

struct ActivationToken
{
    QString wayland;
    QString x11;

    bool operator==(const ActivationToken &) const = default;
};

struct AppRequest
{
    enum class Kind { Activate, Open, Dial };

    Kind kind = Kind::Activate;
    QString link;   // Open: the link as given
    QString number; // Dial: the number as given
    ActivationToken token;

    bool operator==(const AppRequest &) const = default;
};
