#include "shell/platform/DBusNotifier.h"

void DBusNotifier::post(Notice, const QString &, const QString &) {}

void DBusNotifier::withdraw(Notice) {}
