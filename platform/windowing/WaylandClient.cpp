/*
 * Looks the Wayland calls up by name once and hands out one shared table, or null if either call
 * is missing.
 */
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
    // A null result is kept too, so a failed lookup is not retried. QLibrary's destructor does not
    // unload, so the pointers stay valid.
    static const WaylandClient *const client = []() -> const WaylandClient * {
        static WaylandClient calls{};
        // Only a process that speaks Wayland has the library; QLibrary then takes that copy.
        QLibrary library(QStringLiteral("wayland-client"), 0);
        const bool complete = resolve(library, "wl_proxy_marshal_flags", calls.proxyMarshalFlags) &&
                              resolve(library, "wl_proxy_get_version", calls.proxyGetVersion);
        return complete ? &calls : nullptr;
    }();
    return client;
}
