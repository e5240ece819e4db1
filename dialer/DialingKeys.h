/*
 * Where dialing is set up in the settings store, and how the keys read:
 *
 *     [Ports]   COM1=/dev/ttyUSB0           the device of port 1 (default /dev/ttyS0)
 *     [Dialing] Region=DE                   two-letter ISO 3166 code (default: the locale's)
 *     [Dialing] InternationalPrefix=00      stands for a leading "+" (default: the region's)
 *
 * The Dialing window writes them; the dialer and the phone links read them at every use.
 * An empty or malformed Region reads as missing, Region=ZZ (ISO's code for no country) as
 * no region at all, and an empty InternationalPrefix as one the user has not set.
 */
#pragma once

#include "services/SettingsNames.h"
#include "services/SettingsStore.h"

#include <QLocale>
#include <QString>

namespace DialingKeys {

// Each key with the text that stands for it while it is missing.
inline const SettingsKey &portKey = SettingsNames::portKey;
inline const SettingsKey regionKey{SettingsNames::dialingSection, QStringLiteral("Region"), {}};
inline const SettingsKey prefixKey{
    SettingsNames::dialingSection, QStringLiteral("InternationalPrefix"), {}};
// Numbers that begin with "+" are dialed as written, the prefix standing for the "+".
inline const QString noRegion = QStringLiteral("ZZ");

// Two letters A to Z, upper-cased; empty for anything else.
QString normalRegion(const QString &text);
// The territory of the locale as a region code; empty when it names none (the C locale).
QString localeRegion(const QLocale &locale = QLocale());
// The region a Region value puts in force: its code, else the locale's, else noRegion.
QString regionInForce(const QString &stored, const QLocale &locale = QLocale());

struct Choice
{
    QString region; // empty when neither the settings nor the locale name one
    QString prefix; // empty when the user has set none
};

Choice read(const SettingsStore &settings, const QLocale &locale = QLocale());

} // namespace DialingKeys
