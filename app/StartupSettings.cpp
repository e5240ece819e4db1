#include "app/StartupSettings.h"

#include "services/Conversions.h"
#include "services/SettingsNames.h"
#include "services/SettingsStore.h"
#include "timing/AlarmClock.h"

namespace {

const QString section = QStringLiteral("Startup");
const QString optKey = QStringLiteral("LastOpt");
const QString alarmKey = QStringLiteral("LastAlarm");
const QString numberKey = QStringLiteral("Lastnum");

// What a text box holds at most. No run of the program saves a longer text, so a longer one
// is a hand edit that no alarm or number can be, and it counts as missing.
constexpr qsizetype maxSavedTextLength = 32767;

QString savedText(const QString &stored, const QString &missing)
{
    return stored.size() > maxSavedTextLength ? missing : stored;
}

} // namespace

StartupSettings::StartupSettings(SettingsStore &store)
    : m_store(store)
{}

StartupSettings::Values StartupSettings::defaults()
{
    return {1, AlarmClock::notSetText(), QString()};
}

StartupSettings::Values StartupSettings::load() const
{
    const Values missing = defaults();
    // The option has always been read from "StartUp"; the store matches sections without
    // regard to case, so it is the same section the save writes.
    const QStringList saved =
        m_store.readMany(SettingsNames::application,
                         {{QStringLiteral("StartUp"), optKey, Conversions::intToText(missing.opt)},
                          {section, alarmKey, missing.alarm},
                          {section, numberKey, missing.number}});
    // A stored option that is no number at all falls back to the default;
    // any other number is taken as it is (outside 1 to 5 it marks nothing).
    const auto opt = Conversions::textToInt16(saved.at(0));
    return {opt ? *opt : missing.opt, savedText(saved.at(1), missing.alarm),
            savedText(saved.at(2), missing.number)};
}

bool StartupSettings::save(const Values &values, QString *reason)
{
    return m_store.writeMany(SettingsNames::application,
                             {{section, alarmKey, values.alarm},
                              {section, optKey, Conversions::intToText(values.opt)},
                              {section, numberKey, values.number}},
                             reason);
}

QString StartupSettings::location() const
{
    return m_store.location(SettingsNames::application);
}
