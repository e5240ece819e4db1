/*
 * The ways through that a dial can take, chosen by [Dialing] Through:
 * "serial" (the default, and what any other text means), "modemmanager",
 * "kdeconnect" or "sip". The setting is read at every dial, so a choice made
 * in the Dialing window holds from the next dial on. Each backend is made the
 * first time it is needed, and a bus is reached only then: a program that
 * dials through the serial modem never connects to the system bus for it.
 */
#pragma once

#include "services/DialFinder.h"
#include "services/DialWay.h"

#include <QDBusConnection>
#include <QStringList>

#include <functional>
#include <memory>

class BaresipDialBackend;
class CallBox;
class DialBackend;
class KdeConnectDialBackend;
class ModemDialer;
class ModemManagerDialBackend;
class SettingsStore;

class DialWays : public DialFinder
{
public:
    using Way = DialWay::Way;

    using BusSource = std::function<QDBusConnection()>;
    // The buses default to the system bus (the modem service) and the session bus (the
    // phone); tests hand private ones.
    explicit DialWays(const SettingsStore &settings, BusSource systemBus = {},
                      BusSource sessionBus = {});
    ~DialWays() override;

    static Way wayOf(const QString &setting) { return DialWay::of(setting); }
    static QString settingOf(Way way) { return DialWay::setting(way); }
    Way chosen() const;

    // Null for the serial modem, which the dialer has by itself.
    DialBackend *backend(Way way);
    // What the way has found: its modems, phones or accounts, or why none, a line each.
    QList<FoundDevice> find(const QString &way) override;
    QStringList found(Way way);

    // From now on the dialer asks here at each dial, and shows its call box here.
    void attach(ModemDialer &dialer, CallBox &box);

    ModemManagerDialBackend &modemManager();
    KdeConnectDialBackend &kdeConnect();
    BaresipDialBackend &sip();

private:
    const SettingsStore &m_settings;
    BusSource m_systemBus;
    BusSource m_sessionBus;
    std::unique_ptr<ModemManagerDialBackend> m_modemManager;
    std::unique_ptr<KdeConnectDialBackend> m_kdeConnect;
    std::unique_ptr<BaresipDialBackend> m_sip;
};
