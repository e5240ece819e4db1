/*
 * Reads the stored region and prefix into a Choice; the region falls back to the locale's and then
 * to none, with the same two-letter test applied to both sources.
 */
#include "dialer/DialingKeys.h"

namespace DialingKeys {

QString normalRegion(const QString &text)
{
    const QString code = text.trimmed().toUpper();
    if (code.size() != 2)
        return {};
    for (const QChar c : code) {
        if (c < u'A' || c > u'Z')
            return {};
    }
    return code;
}

QString localeRegion(const QLocale &locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    // normalRegion also drops territory codes that are not two letters, such as 001 for the world.
    return normalRegion(QLocale::territoryToCode(locale.territory()));
}

QString regionInForce(const QString &stored, const QLocale &locale)
{
    const QString saved = normalRegion(stored);
    if (!saved.isEmpty())
        return saved;
    const QString own = localeRegion(locale);
    return own.isEmpty() ? noRegion : own;
}

Choice read(const SettingsStore &settings, const QLocale &locale)
{
    const QStringList values =
        settings.readMany(SettingsNames::application, {regionKey, prefixKey});
    // A stored ZZ passes the two-letter test and so beats the locale; it turns empty just below.
    QString region = regionInForce(values.value(0), locale);
    if (region == noRegion)
        region.clear();
    return {region, values.value(1).trimmed()};
}

} // namespace DialingKeys
