/*
 * The ways through that a dial can take, as the [Dialing] Through key names
 * them: "serial" (the default, and what any other text means),
 * "modemmanager", "kdeconnect" and "sip". Names match without regard to case
 * or surrounding blanks.
 */
#pragma once

#include <QString>

namespace DialWay {

enum class Way { Serial, ModemManager, KdeConnect, Sip };

Way of(const QString &setting);
QString setting(Way way);

} // namespace DialWay
