/*
 * The user's own phone, paired with KDE Connect (on the session bus as
 * org.kde.kdeconnect), as a way through. The daemon's devices(true, true)
 * gives the paired, reachable phones; [Dialing] Phone picks one by its
 * device id, or the first one is taken. A dial hands tel:NUMBER to the
 * phone's share plugin (shareUrl), which opens the phone's dialer with the
 * number; the box then says where the number went. The call itself is the
 * phone's: nothing here learns of its answer or its end.
 */
#pragma once

#include "services/DialBackend.h"
#include "services/DialFinder.h"

#include <QDBusConnection>
#include <QList>

#include <functional>
#include <optional>

class SettingsStore;

class KdeConnectDialBackend : public DialBackend
{
public:
    struct Phone
    {
        QString id;
        QString name;
    };

    KdeConnectDialBackend(const SettingsStore &settings, std::function<QDBusConnection()> bus);

    bool dial(const QString &number) override;
    DialProgress takeProgress() override;
    void cancelClicked() override {}
    void cancel() override {}
    void finish() override { m_handed = false; }

    QString failure() const override { return m_failure; }
    QString busyMessage() const override;
    QString answerText() const override;
    bool knowsAnswer() const override { return false; }
    bool keepsCall() const override { return false; }

    // The paired, reachable phones; empty with reason set when there are none.
    QList<Phone> phones(QString *reason);
    QList<FoundDevice> found();

private:
    QDBusConnection &bus();

    const SettingsStore &m_settings;
    std::function<QDBusConnection()> m_busSource;
    std::optional<QDBusConnection> m_bus;
    QString m_failure;
    QString m_phoneName;
    bool m_handed = false;
};
