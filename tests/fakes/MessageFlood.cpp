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
        // The user reads the message until the port takes no more, or too much.
        heldUp = QTest::qWaitFor([&] { return modem.flooded() > limit || modem.floodHeldUp(); },
                                 30000) &&
                 modem.floodHeldUp();
        residentGrowth = residentBytes() - before;
        taken = modem.flooded();
    };
}
