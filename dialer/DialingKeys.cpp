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
    return normalRegion(QLocale::territoryToCode(locale.territory()));
}

Choice read(const SettingsStore &settings, const QLocale &locale)
{
    const QStringList values =
        settings.readMany(SettingsNames::application, {regionKey, prefixKey});
    QString region = normalRegion(values.value(0));
    if (region.isEmpty())
        region = localeRegion(locale);
    else if (region == noRegion)
        region.clear();
    return {region, values.value(1).trimmed()};
}

} // namespace DialingKeys
