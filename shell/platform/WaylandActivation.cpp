#include "shell/platform/WaylandActivation.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace {

// The xdg-activation-v1 protocol's two interfaces, described as libwayland wants them. The
// program only binds the global and sends activate; it never asks for a token of its own.
const wl_interface *untyped[] = {nullptr, nullptr};
const wl_interface *serialTypes[] = {nullptr, &wl_seat_interface};
const wl_interface *surfaceTypes[] = {&wl_surface_interface};
const wl_message tokenRequests[] = {
    {"set_serial", "uo", serialTypes},  {"set_app_id", "s", untyped},
    {"set_surface", "o", surfaceTypes}, {"commit", "", untyped},
    {"destroy", "", untyped},
};
const wl_message tokenEvents[] = {{"done", "s", untyped}};
const wl_interface tokenInterface = {
    "xdg_activation_token_v1", 1, 5, tokenRequests, 1, tokenEvents};

const wl_interface *newTokenTypes[] = {&tokenInterface};
const wl_interface *activateTypes[] = {nullptr, &wl_surface_interface};
const wl_message activationRequests[] = {
    {"destroy", "", untyped},
    {"get_activation_token", "n", newTokenTypes},
    {"activate", "so", activateTypes},
};
const wl_interface activationInterface = {"xdg_activation_v1", 1, 3,
                                          activationRequests,  0, nullptr};
constexpr uint32_t activateRequest = 2;

struct Global
{
    uint32_t name = 0;
};

void onGlobal(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, activationInterface.name) == 0)
        static_cast<Global *>(data)->name = name;
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// The compositor's activation global, bound on a queue of our own so that Qt's event
// handling never sees this registry; null when the compositor has none.
wl_proxy *bindActivation(wl_display *display)
{
    wl_event_queue *queue = wl_display_create_queue(display);
    if (!queue)
        return nullptr;
    auto *wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
    wl_registry *registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    Global global;
    wl_registry_add_listener(registry, &registryListener, &global);
    wl_proxy *activation = nullptr;
    if (wl_display_roundtrip_queue(display, queue) >= 0 && global.name != 0) {
        activation = static_cast<wl_proxy *>(
            wl_registry_bind(registry, global.name, &activationInterface, 1));
        // It has no events; it leaves the private queue so that the queue can go.
        wl_proxy_set_queue(activation, nullptr);
    }
    wl_registry_destroy(registry);
    wl_event_queue_destroy(queue);
    return activation;
}

} // namespace

bool activateOnWayland(QWidget &window, const QString &token)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QWindow *handle = window.windowHandle();
    if (!native || !handle || token.isEmpty())
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_proxy *>(native->nativeResourceForWindow("surface", handle));
    if (!display || !surface)
        return false;
    // Bound once, for the life of the program, on the one display it talks to.
    static wl_proxy *const activation = bindActivation(display);
    if (!activation)
        return false;
    const QByteArray text = token.toUtf8();
    wl_proxy_marshal_flags(activation, activateRequest, nullptr, wl_proxy_get_version(activation),
                           0, text.constData(), surface);
    wl_display_flush(display);
    return true;
}
