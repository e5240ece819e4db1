#pragma once

#include "FakeCallBox.h"
#include "ModemRig.h"

#include "app/DialWays.h"

// The main window dialling through one of the ways that are not the serial modem: the ways
// attached to its dialer with a fake box for Hang Up, and [Dialing] Through set to the way.
// The buses are the ones the ways are handed (DialWays' defaults when none).
struct WayRig
{
    explicit WayRig(const QString &way, DialWays::BusSource systemBus = {},
                    DialWays::BusSource sessionBus = {})
        : rig(QString())
        , ways(rig.settings, std::move(systemBus), std::move(sessionBus))
    {
        ways.attach(rig.dialer(), box);
        set(QStringLiteral("Through"), way);
    }

    // Saves one [Dialing] key.
    void set(const QString &key, const QString &value)
    {
        rig.settings.writeMany(QStringLiteral("Zantorin"),
                               {{QStringLiteral("Dialing"), key, value}});
    }

    ModemRig rig;
    FakeCallBox box;
    DialWays ways;
};
