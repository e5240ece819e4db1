/*
 * The names the program's settings are kept under: the application every part
 * reads and writes its keys for, and the [Dialing] section that the dialer's
 * keys (DialingKeys) and the ways through (DialWay) share.
 */
#pragma once

#include <QString>

namespace SettingsNames {

inline const QString application = QStringLiteral("Zantorin");
inline const QString dialingSection = QStringLiteral("Dialing");

} // namespace SettingsNames
