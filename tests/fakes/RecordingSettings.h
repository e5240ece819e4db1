#pragma once

#include "platform/files/IniSettingsStore.h"

#include <QList>
#include <QStringList>

// The real settings store, with every save it is asked for kept in order as
// "section/key=value" lines, so that a test sees which keys went out in which save.
class RecordingSettings : public IniSettingsStore
{
public:
    using IniSettingsStore::IniSettingsStore;

    bool writeMany(const QString &application, const QList<SettingsValue> &values,
                   QString *reason = nullptr) override
    {
        QStringList keys;
        for (const SettingsValue &v : values)
            keys.append(v.section + u'/' + v.key + u'=' + v.value);
        saves.append(keys);
        return IniSettingsStore::writeMany(application, values, reason);
    }

    QList<QStringList> saves;
};
