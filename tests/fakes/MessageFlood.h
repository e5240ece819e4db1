/*
 * A modem that floods its terminal while the first message box of a dial is
 * open, when nothing reads the port. The box stays up until the port takes no
 * more of the flood, or has let more than a limit through, and notes what
 * that cost; the rest of the flood, then the pieces, follow as the port
 * takes them.
 */
#pragma once

#include <QByteArrayList>

class FakeDialogs;
class ScriptedModem;

struct MessageFlood
{
    bool heldUp = false;        // the port stopped taking the flood
    qint64 residentGrowth = -1; // bytes the process grew by meanwhile
    qint64 taken = -1;          // bytes of the flood the terminal had taken

    // Arranges the flood on the first box the dialogs show; this is filled in there.
    void arrange(FakeDialogs &dialogs, ScriptedModem &modem, qint64 size, qint64 limit,
                 const QByteArrayList &after);
};
