/*
 * The three values kept between runs: the caption option, the alarm text and
 * the last phone number, in section Startup of the settings of application
 * "Zantorin". The main window loads them at start-up and, on quitting, saves
 * either the present values or the defaults. Keys, defaults and the rules for
 * reading them back live here and nowhere else.
 */
#pragma once

#include <QString>

class SettingsStore;

class StartupSettings
{
public:
    struct Values
    {
        int opt = 1;    // the caption option
        QString alarm;  // the alarm text, as Label9 shows it
        QString number; // the phone number, as Text5 holds it
    };

    explicit StartupSettings(SettingsStore &store);

    // What a first start shows, and what No at the quit puts back.
    static Values defaults();

    // All three from one reading of the store; a missing key gives its default.
    Values load() const;
    // Writes the three keys in one go, so that the store holds all three new values or, when
    // this says false (with the reason), all three old ones.
    bool save(const Values &values, QString *reason = nullptr);
    // Where the store keeps them, for a message that names the place.
    QString location() const;

private:
    SettingsStore &m_store;
};
