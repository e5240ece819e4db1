#include "platform/windowing/WaylandActivation.h"

#include "platform/windowing/WaylandClient.h"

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
// They name core interfaces, which come from the client library at run time.
struct ActivationProtocol
{
    explicit ActivationProtocol(const WaylandClient &wayland)
        : serialTypes{nullptr, wayland.seatInterface}
        , surfaceTypes{wayland.surfaceInterface}
        , activateTypes{nullptr, wayland.surfaceInterface}
    {}
    ActivationProtocol(const ActivationProtocol &) = delete;
    ActivationProtocol &operator=(const ActivationProtocol &) = delete;

    const wl_interface *untyped[2] = {nullptr, nullptr};
    const wl_interface *serialTypes[2];
    const wl_interface *surfaceTypes[1];
    const wl_message tokenRequests[5] = {
        {"set_serial", "uo", serialTypes},  {"set_app_id", "s", untyped},
        {"set_surface", "o", surfaceTypes}, {"commit", "", untyped},
        {"destroy", "", untyped},
    };
    const wl_message tokenEvents[1] = {{"done", "s", untyped}};
    const wl_interface tokenInterface = {
        "xdg_activation_token_v1", 1, 5, tokenRequests, 1, tokenEvents};

    const wl_interface *newTokenTypes[1] = {&tokenInterface};
    const wl_interface *activateTypes[2];
    const wl_message activationRequests[3] = {
        {"destroy", "", untyped},
        {"get_activation_token", "n", newTokenTypes},
        {"activate", "so", activateTypes},
    };
    const wl_interface activationInterface = {"xdg_activation_v1", 1, 3,
                                              activationRequests,  0, nullptr};
};
constexpr uint32_t activateRequest = 2;
// The core requests the binding makes, by their numbers in the core protocol.
constexpr uint32_t getRegistryRequest = 1; // wl_display.get_registry
constexpr uint32_t bindRequest = 0;        // wl_registry.bind

struct Global
{
    const char *interface = nullptr;
    uint32_t name = 0;
};

void onGlobal(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t)
{
    auto *global = static_cast<Global *>(data);
    if (std::strcmp(interface, global->interface) == 0)
        global->name = name;
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// The compositor's activation global, bound on a queue of our own so that Qt's event
// handling never sees this registry; null when the compositor has none.
wl_proxy *bindActivation(const WaylandClient &wayland, const ActivationProtocol &protocol,
                         wl_display *display)
{
    wl_event_queue *queue = wayland.displayCreateQueue(display);
    if (!queue)
        return nullptr;
    auto *wrapper = static_cast<wl_proxy *>(wayland.proxyCreateWrapper(display));
    wayland.proxySetQueue(wrapper, queue);
    wl_proxy *registry =
        wayland.proxyMarshalFlags(wrapper, getRegistryRequest, wayland.registryInterface,
                                  wayland.proxyGetVersion(wrapper), 0, nullptr);
    wayland.proxyWrapperDestroy(wrapper);
    Global global{protocol.activationInterface.name};
    wayland.proxyAddListener(
        registry,
        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener *>(&registryListener)),
        &global);
    wl_proxy *activation = nullptr;
    if (wayland.displayRoundtripQueue(display, queue) >= 0 && global.name != 0) {
        activation =
            wayland.proxyMarshalFlags(registry, bindRequest, &protocol.activationInterface, 1, 0,
                                      global.name, protocol.activationInterface.name, 1u, nullptr);
        // It has no events; it leaves the private queue so that the queue can go.
        wayland.proxySetQueue(activation, nullptr);
    }
    wayland.proxyDestroy(registry);
    wayland.eventQueueDestroy(queue);
    return activation;
}

} // namespace

bool activateOnWayland(QWidget &window, const QString &token)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QWindow *handle = window.windowHandle();
    const WaylandClient *wayland = waylandClient();
    if (!native || !handle || token.isEmpty() || !wayland)
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_proxy *>(native->nativeResourceForWindow("surface", handle));
    if (!display || !surface)
        return false;
    // Bound once, for the life of the program, on the one display it talks to.
    static const ActivationProtocol protocol(*wayland);
    static wl_proxy *const activation = bindActivation(*wayland, protocol, display);
    if (!activation)
        return false;
    const QByteArray text = token.toUtf8();
    wayland->proxyMarshalFlags(activation, activateRequest, nullptr,
                               wayland->proxyGetVersion(activation), 0, text.constData(), surface);
    wayland->displayFlush(display);
    return true;
}
