/*
 * The per-application settings store: text values filed by application,
 * section and key. Names match without regard to case, so "StartUp" and
 * "Startup" reach the same section.
 */
#pragma once

#include <QString>

class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or defaultValue when the key does not exist.
    virtual QString read(const QString &application, const QString &section, const QString &key,
                         const QString &defaultValue) const = 0;

    // Stores the text; false when it could not be kept (the earlier contents are then intact).
    virtual bool write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
};
