/*
 * Decides which backend places a call and builds it on first need. attach() gives the dialer a
 * callback; each time it runs, chosen() reads the setting and backend() returns the matching
 * object, or null for serial. find() and found() use the same kept backends, so a search for
 * devices can create one that is not the chosen way.
 */
#include "app/DialWays.h"

#include "dialer/ModemDialer.h"
#include "platform/baresip/BaresipDialBackend.h"
#include "platform/kdeconnect/KdeConnectDialBackend.h"
#include "platform/modemmanager/ModemManagerDialBackend.h"
#include "services/SettingsNames.h"
#include "services/SettingsStore.h"

// The default lambdas only wrap the connection call, so no bus is opened here. The settings are
// held by reference and must outlive this object.
DialWays::DialWays(const SettingsStore &settings, BusSource systemBus, BusSource sessionBus)
    : m_settings(settings)
    , m_systemBus(systemBus ? std::move(systemBus) : [] { return QDBusConnection::systemBus(); })
    , m_sessionBus(sessionBus ? std::move(sessionBus)
                              : [] { return QDBusConnection::sessionBus(); })
{}

// Defined here because unique_ptr needs the complete backend types to delete them, and the header
// only declares them.
DialWays::~DialWays() = default;

DialWays::Way DialWays::chosen() const
{
    return wayOf(m_settings.read(SettingsNames::application, SettingsNames::dialingSection,
                                 DialWay::throughKey, DialWay::setting(DialWay::Way::Serial)));
}

ModemManagerDialBackend &DialWays::modemManager()
{
    if (!m_modemManager)
        m_modemManager = std::make_unique<ModemManagerDialBackend>(m_settings, m_systemBus);
    return *m_modemManager;
}

KdeConnectDialBackend &DialWays::kdeConnect()
{
    if (!m_kdeConnect)
        m_kdeConnect = std::make_unique<KdeConnectDialBackend>(m_settings, m_sessionBus);
    return *m_kdeConnect;
}

BaresipDialBackend &DialWays::sip()
{
    if (!m_sip)
        m_sip = std::make_unique<BaresipDialBackend>(m_settings);
    return *m_sip;
}

DialBackend *DialWays::backend(Way way)
{
    switch (way) {
    case Way::ModemManager:
        return &modemManager();
    case Way::KdeConnect:
        return &kdeConnect();
    case Way::Sip:
        return &sip();
    case Way::Serial:
        break;
    }
    return nullptr;
}

QList<FoundDevice> DialWays::find(const QString &way)
{
    switch (wayOf(way)) {
    case Way::ModemManager:
        return modemManager().found();
    case Way::KdeConnect:
        return kdeConnect().found();
    case Way::Sip:
        return sip().found();
    case Way::Serial:
        break;
    }
    return {};
}

QStringList DialWays::found(Way way)
{
    QStringList lines;
    for (const FoundDevice &f : find(settingOf(way)))
        lines.append(f.text);
    return lines;
}

void DialWays::attach(ModemDialer &dialer, CallBox &box)
{
    // The lambda holds this, so this object must live as long as the dialer may call it.
    dialer.setBackendSource([this] { return backend(chosen()); });
    dialer.setCallBox(&box);
}
