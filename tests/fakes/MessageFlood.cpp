#include "MessageFlood.h"

#include "FakeDialogs.h"
#include "ResidentSize.h"
#include "ScriptedModem.h"

#include <QTest>

#include <memory>
#include <utility>

void MessageFlood::arrange(FakeDialogs &dialogs, ScriptedModem &modem, qint64 size, qint64 limit,
                           const QByteArrayList &after)
{
    auto done = std::make_shared<bool>(false);
    dialogs.whileShowing = [this, &modem, size, limit, after, done] {
        if (std::exchange(*done, true))
            return;
        const qint64 before = residentBytes();
        modem.flood(size, after);
        // The user reads the message until the port takes no more, or too much. The moment it
        // held up counts: asking again races the kernel, which may still move a few bytes
        // from the terminal's own buffers into the line's (what it lets through is in taken).
        bool stopped = false;
        heldUp = QTest::qWaitFor(
                     [&] { return modem.flooded() > limit || (stopped = modem.floodHeldUp()); },
                     30000) &&
                 stopped;
        residentGrowth = residentBytes() - before;
        taken = modem.flooded();
    };
}
