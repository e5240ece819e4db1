/*
 * Waking the computer through the program's wake helper, zantorin-wake: a
 * small program beside this one (<program's folder>/../libexec/zantorin, in
 * the build tree as in the install) that the package gives the capability
 * CAP_WAKE_ALARM. A wake starts it with the time in seconds since the epoch;
 * cancelling ends it, by its pid, and so does this program's end.
 *
 * This computer can be woken when the helper is there and either it holds
 * the capability in its file (and this process may gain it: no
 * no_new_privs, the capability in the bounding set) or this process holds
 * the capability itself, as root does. A helper that answers without the
 * capability after all counts as unable from then on.
 */
#pragma once

#include "services/WakeAlarm.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QProcess;

class HelperWakeAlarm : public WakeAlarm
{
public:
    // The helper beside the program.
    HelperWakeAlarm();
    explicit HelperWakeAlarm(const QString &helper);
    ~HelperWakeAlarm() override;
    HelperWakeAlarm(const HelperWakeAlarm &) = delete;
    HelperWakeAlarm &operator=(const HelperWakeAlarm &) = delete;

    bool canWake() override;
    bool wakeAt(const QDateTime &at) override;
    void cancel() override;

    // Where the helper lies for a program in that folder (by default, this program's).
    static QString besideProgram(const QString &programFolder = {});
    // Whether a security.capability attribute grants CAP_WAKE_ALARM, permitted and effective.
    static bool grantsWakeAlarm(const QByteArray &attribute);

private:
    bool able() const;
    void sayCannotWake();

    QString m_helper;
    std::unique_ptr<QProcess> m_running;
    bool m_unable = false; // the helper said it has no capability
    bool m_said = false;
};
