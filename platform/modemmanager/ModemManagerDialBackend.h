/*
 * A modem that the system's modem service (ModemManager, on the system bus as
 * org.freedesktop.ModemManager1) owns, as a way through. The modems offering
 * the Modem.Voice interface are the ones that can dial; [Dialing] Modem picks
 * one by its equipment identifier, or the first one is taken. A dial is
 * CreateCall({"number": ...}) and then Call.Start, which the service answers
 * only once the modem has dialled, so it is not waited for: the call's
 * StateChanged signals tell its course (dialing, ringing-out, active,
 * terminated with a reason). Cancel and Hang Up are Call.Hangup; the call
 * object is deleted when the attempt is over. A modem or a service that goes
 * away during the call ends it with a message.
 *
 * The program's end waits for a hang-up under way (each bus call is bounded to
 * a few seconds) so that the call does not stay up in the modem.
 *
 * Every answer from the bus is checked for its type and bounded in size, and
 * what is shown of it is cut to a sane length.
 */
#pragma once

#include "services/DialFinder.h"
#include "services/KeptCallBackend.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;
class SettingsStore;

class ModemManagerDialBackend : public QObject, public KeptCallBackend
{
    Q_OBJECT

public:
    struct VoiceModem
    {
        QString path;
        QString model;
        QString equipmentIdentifier;
        QString number; // the modem's own number, when it knows one
    };

    // The bus is asked for only when first needed: the system bus in the program.
    ModemManagerDialBackend(const SettingsStore &settings, std::function<QDBusConnection()> bus);
    ~ModemManagerDialBackend() override;

    bool dial(const QString &number) override;
    void cancel() override;
    void finish() override;

    QString busyMessage() const override;

    // The modems that can dial, in the service's order; empty with reason set when none.
    QList<VoiceModem> voiceModems(QString *reason);
    // One line for each, as the Dialing window lists them.
    QList<FoundDevice> found();
    // The call of the attempt under way, if one was created.
    QString callPath() const { return m_call; }

private slots:
    void onStateChanged(int oldState, int newState, uint reason);
    void onInterfacesRemoved(const QDBusObjectPath &path, const QStringList &interfaces);

private:
    QDBusConnection &bus();
    void disconnectCall();
    void onStartFinished(QDBusPendingCallWatcher *watcher);

    const SettingsStore &m_settings;
    std::function<QDBusConnection()> m_busSource;
    std::optional<QDBusConnection> m_bus;
    // Hang-ups and deletions under way; the end of the program waits for them, so that a
    // call is never left up in the modem.
    QList<QDBusPendingCall> m_sent;
    QString m_modem;
    QString m_call;
    bool m_active = false;
};
