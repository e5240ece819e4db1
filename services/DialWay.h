/*
 * The ways through that a dial can take, as the [Dialing] Through key names
 * them: "serial" (the default, and what any other text means),
 * "modemmanager", "kdeconnect" and "sip". Names match without regard to case
 * or surrounding blanks. Beside them, the keys each way reads its own choice
 * from (the modem, the phone, baresip's socket and domain), which the Dialing
 * window writes.
 */
#pragma once

#include <QList>
#include <QString>

class SettingsStore;

namespace DialWay {

// The keys the way and each way's own choice are saved under, in the [Dialing] section of the
// program's settings.
inline const QString throughKey = QStringLiteral("Through");
inline const QString modemKey = QStringLiteral("Modem");
inline const QString phoneKey = QStringLiteral("Phone");
inline const QString sipKey = QStringLiteral("Sip");
inline const QString sipDomainKey = QStringLiteral("SipDomain");

enum class Way { Serial, ModemManager, KdeConnect, Sip };

Way of(const QString &setting);
QString setting(Way way);

// The item a way's key picks by its id, or the first when the key is empty; null when none.
template <typename Item, typename IdOf>
const Item *picked(const QList<Item> &items, const QString &wanted, IdOf idOf)
{
    for (const Item &item : items) {
        if (wanted.isEmpty() || idOf(item) == wanted)
            return &item;
    }
    return nullptr;
}

// One of the keys of a way as saved, without the blanks around it; empty when missing.
QString savedKey(const SettingsStore &settings, const QString &key);

} // namespace DialWay
