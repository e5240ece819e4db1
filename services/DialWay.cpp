/*
 * Translates between the saved name of a way and its Way value; a way added to of() needs its case
 * in setting() too, or it is written back as "serial".
 */
#include "services/DialWay.h"

#include "services/SettingsNames.h"
#include "services/SettingsStore.h"

namespace DialWay {

Way of(const QString &setting)
{
    const QString way = setting.trimmed().toLower();
    if (way == QLatin1String("modemmanager"))
        return Way::ModemManager;
    if (way == QLatin1String("kdeconnect"))
        return Way::KdeConnect;
    if (way == QLatin1String("sip"))
        return Way::Sip;
    return Way::Serial;
}

QString setting(Way way)
{
    switch (way) {
    case Way::ModemManager:
        return QStringLiteral("modemmanager");
    case Way::KdeConnect:
        return QStringLiteral("kdeconnect");
    case Way::Sip:
        return QStringLiteral("sip");
    case Way::Serial:
        break;
    }
    return QStringLiteral("serial");
}

QString savedKey(const SettingsStore &settings, const QString &key)
{
    // A key of blanks only comes out empty like a missing one, and picked() answers an empty key
    // with the first item.
    return settings.read(SettingsNames::application, SettingsNames::dialingSection, key, {})
        .trimmed();
}

} // namespace DialWay
