/*
 * The per-application settings store: text values filed by application,
 * section and key. Names match without regard to case, so "StartUp" and
 * "Startup" reach the same section.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One key to read, with the text that stands for it when it is missing.
struct SettingsKey
{
    QString section;
    QString key;
    QString defaultValue;
};

// One key to write, with its text.
struct SettingsValue
{
    QString section;
    QString key;
    QString value;
};

class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or defaultValue when the key does not exist.
    virtual QString read(const QString &application, const QString &section, const QString &key,
                         const QString &defaultValue) const = 0;

    // Several keys at once, in the order asked, all from one state of the store. A store that
    // can read them in one go overrides this.
    virtual QStringList readMany(const QString &application, const QList<SettingsKey> &keys) const
    {
        QStringList values;
        for (const SettingsKey &k : keys)
            values.append(read(application, k.section, k.key, k.defaultValue));
        return values;
    }

    // Stores the texts in one go, as writing them one after the other would: afterwards the
    // store holds every new value or, when false, every old one; reason then says why, in
    // plain words.
    virtual bool writeMany(const QString &application, const QList<SettingsValue> &values,
                           QString *reason = nullptr) = 0;

    // Stores the text; false when it could not be kept (the earlier contents are then intact).
    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value)
    {
        return writeMany(application, {{section, key, value}});
    }

    // Where the application's settings are kept, for a message that names the place.
    virtual QString location(const QString &application) const = 0;
};
