/*
 * Desktop notifications through org.freedesktop.Notifications on the
 * session bus.
 */
#pragma once

#include "shell/services/Notifier.h"

class DBusNotifier : public Notifier
{
public:
    void post(Notice notice, const QString &summary, const QString &body) override;
    void withdraw(Notice notice) override;
};
