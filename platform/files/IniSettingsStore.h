/*
 * The settings store of the running program: one small INI file per
 * application under a base directory (normally ~/.config), so that the main
 * window finds at start-up what the previous run saved on its way out. The
 * tests hand the main window the same class over a temporary directory.
 *
 * Application "Zantorin" lives in <base>/Zantorin/Zantorin.ini. Application,
 * section and key names match without regard to case, as the callers expect
 * ("StartUp" and "Startup" are one section); that is why QSettings, which is
 * case-sensitive on Linux, is not used. The text of the file, its format and
 * its escapes are IniText's (services/); this class reads and writes the file.
 *
 * Every read reads the file afresh, since another run may have written it;
 * readMany() reads several keys from one reading. Only a regular file of at
 * most 1 MiB is read (a link to one is followed, in a folder that others may
 * write to only when it is the user's own or root's): anything else reads as
 * empty, and no write replaces it.
 *
 * A write holds the lock of the file's folder (flock, which the kernel drops
 * when its holder ends) while it reads, changes and saves, so that two runs
 * saving at once lose nothing. It changes only the lines of the keys it
 * writes, or adds lines for new keys; every other byte of the file stays as
 * it was. writeMany() changes several keys in one save. The file is saved
 * through DurableFile, and temporary files that a killed save left behind
 * are removed.
 */
#pragma once

#include "platform/files/DurableSteps.h"
#include "services/SettingsStore.h"

class IniSettingsStore : public SettingsStore
{
public:
    // Saves take their durable steps through steps.
    explicit IniSettingsStore(const QString &baseDirectory,
                              DurableSteps &steps = DurableSteps::system());

    // $XDG_CONFIG_HOME when it is set to an absolute path, else ~/.config.
    static QString defaultBaseDirectory();

    // The file that holds the application's settings, reusing a directory and file whose
    // names differ from the application name only in case; empty for a name that cannot
    // be a file name (empty, ".", "..", or holding '/', '\\' or NUL).
    QString filePath(const QString &application) const;

    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override;
    QStringList readMany(const QString &application, const QList<SettingsKey> &keys) const override;
    bool writeMany(const QString &application, const QList<SettingsValue> &values,
                   QString *reason = nullptr) override;
    QString location(const QString &application) const override;

private:
    QString m_baseDirectory;
    DurableSteps &m_steps;
};
