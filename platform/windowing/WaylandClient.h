/*
 * The calls of the Wayland client library that the program makes itself: an
 * exact (empty) title (WindowTitle) and the raise with an activation token
 * (WaylandActivation). The library is not linked: on Wayland the platform
 * plugin has loaded it already, and these are looked up in that copy the
 * first time one is needed; elsewhere nothing needs it, and it is never
 * loaded for them.
 */
#pragma once

#include <wayland-client-core.h>

struct WaylandClient
{
    decltype(&wl_proxy_marshal_flags) proxyMarshalFlags;
    decltype(&wl_proxy_get_version) proxyGetVersion;
    decltype(&wl_proxy_add_listener) proxyAddListener;
    decltype(&wl_proxy_create_wrapper) proxyCreateWrapper;
    decltype(&wl_proxy_wrapper_destroy) proxyWrapperDestroy;
    decltype(&wl_proxy_set_queue) proxySetQueue;
    decltype(&wl_proxy_destroy) proxyDestroy;
    decltype(&wl_display_create_queue) displayCreateQueue;
    decltype(&wl_display_roundtrip_queue) displayRoundtripQueue;
    decltype(&wl_display_flush) displayFlush;
    decltype(&wl_event_queue_destroy) eventQueueDestroy;
    // The core interfaces that requests name.
    const wl_interface *registryInterface;
    const wl_interface *seatInterface;
    const wl_interface *surfaceInterface;
};

// The calls, or null when the process has no Wayland client library to take them from.
const WaylandClient *waylandClient();
