#include "platform/windowing/WaylandClient.h"

#include <QLibrary>

namespace {

template <typename Pointer> bool resolve(QLibrary &library, const char *name, Pointer &pointer)
{
    pointer = reinterpret_cast<Pointer>(library.resolve(name));
    return pointer != nullptr;
}

} // namespace

const WaylandClient *waylandClient()
{
    static const WaylandClient *const client = []() -> const WaylandClient * {
        static WaylandClient calls{};
        // Only a process that speaks Wayland has the library; QLibrary then takes that copy.
        QLibrary library(QStringLiteral("wayland-client"), 0);
        const bool complete =
            resolve(library, "wl_proxy_marshal_flags", calls.proxyMarshalFlags) &&
            resolve(library, "wl_proxy_get_version", calls.proxyGetVersion) &&
            resolve(library, "wl_proxy_add_listener", calls.proxyAddListener) &&
            resolve(library, "wl_proxy_create_wrapper", calls.proxyCreateWrapper) &&
            resolve(library, "wl_proxy_wrapper_destroy", calls.proxyWrapperDestroy) &&
            resolve(library, "wl_proxy_set_queue", calls.proxySetQueue) &&
            resolve(library, "wl_proxy_destroy", calls.proxyDestroy) &&
            resolve(library, "wl_display_create_queue", calls.displayCreateQueue) &&
            resolve(library, "wl_display_roundtrip_queue", calls.displayRoundtripQueue) &&
            resolve(library, "wl_display_flush", calls.displayFlush) &&
            resolve(library, "wl_event_queue_destroy", calls.eventQueueDestroy) &&
            resolve(library, "wl_registry_interface", calls.registryInterface) &&
            resolve(library, "wl_seat_interface", calls.seatInterface) &&
            resolve(library, "wl_surface_interface", calls.surfaceInterface);
        return complete ? &calls : nullptr;
    }();
    return client;
}
