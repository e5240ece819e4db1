/*
 * The names the program's settings are kept under: the application every part
 * reads and writes its keys for, the [Dialing] section that the dialer's keys
 * (DialingKeys) and the ways through (DialWay) share, and the modem's port,
 * which the Dialing window writes and the serial port reads.
 */
#pragma once

#include "services/SettingsStore.h"

#include <QString>

namespace SettingsNames {

inline const QString application = QStringLiteral("Zantorin");
inline const QString dialingSection = QStringLiteral("Dialing");
// [Ports] COM1: the device of port 1, the first serial port while none is saved.
inline const SettingsKey portKey{QStringLiteral("Ports"), QStringLiteral("COM1"),
                                 QStringLiteral("/dev/ttyS0")};

} // namespace SettingsNames
