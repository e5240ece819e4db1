/*
 * The calls of the Wayland client library that the program makes itself: an
 * exact (empty) title (WindowTitle). The library is not linked: on Wayland the
 * platform plugin has loaded it already, and these are looked up in that copy
 * the first time one is needed; elsewhere nothing needs it, and it is never
 * loaded for them.
 */
#pragma once

#include <wayland-client-core.h>

struct WaylandClient
{
    decltype(&wl_proxy_marshal_flags) proxyMarshalFlags;
    decltype(&wl_proxy_get_version) proxyGetVersion;
};

// The calls, or null when the process has no Wayland client library to take them from.
const WaylandClient *waylandClient();
