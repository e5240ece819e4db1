/*
 * A SIP account through baresip: a dial connects to its control socket
 * ([Dialing] Sip, 127.0.0.1:4444 unless set) and sends "dial" with the
 * number, or with sip:NUMBER@DOMAIN when [Dialing] SipDomain names a domain.
 * Its events tell the call's course: CALL_RINGING, CALL_ESTABLISHED (the
 * answer) and CALL_CLOSED with its reason. Cancel and Hang Up send "hangup".
 * Only the events of the call this dial started count; the connection is
 * closed when the attempt is over.
 */
#pragma once

#include "platform/baresip/BaresipControl.h"
#include "services/DialFinder.h"
#include "services/KeptCallBackend.h"

#include <QList>

class SettingsStore;

class BaresipDialBackend : public KeptCallBackend
{
public:
    explicit BaresipDialBackend(const SettingsStore &settings);

    bool dial(const QString &number) override;
    void cancel() override;
    void finish() override;

    QString busyMessage() const override;

    // The control socket in use, and the user agents baresip reports there (or why none).
    QList<FoundDevice> found();

    static QString defaultAddress() { return QStringLiteral("127.0.0.1:4444"); }

private:
    QString address() const;
    bool connectControl();
    void onMessage(const QJsonObject &message);
    void onClosed(const QString &reason);
    void hangUpOnce();

    const SettingsStore &m_settings;
    BaresipControl m_control;
    QString m_target; // what was dialled, as baresip's peer address starts
    QString m_dialToken;
    QString m_callId;
    int m_tokens = 0;
    bool m_established = false;
};
