/*
 * What the check for a running window adds to a start, on a private
 * dbus-daemon: a first start's connection to the bus and its claim of the
 * name (the connection's own handshake and one RequestName round trip), the
 * claim alone on a connection that is already open, and a later start's whole
 * hand-over (connection, claim, and the call the running window answers).
 * The running window of the last one is a connection of this program that
 * answers on another thread, as a separate program would.
 */
#include "PrivateBus.h"

#include "platform/bus/DBusApplicationBus.h"
#include "services/AppTitle.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QThread>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

PrivateBus *bus = nullptr;

QString connectionName()
{
    static int count = 0;
    return QStringLiteral("bench-%1").arg(++count);
}

void BM_FirstStartConnectsAndClaims(benchmark::State &state)
{
    for (auto _ : state) {
        const QString name = connectionName();
        {
            DBusApplicationBus first(QDBusConnection::connectToBus(bus->address(), name));
            if (first.claim() != ApplicationBus::Claim::First)
                state.SkipWithError("the name was not free");
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

void BM_ClaimOnOpenConnection(benchmark::State &state)
{
    const QString name = connectionName();
    const QDBusConnection connection = QDBusConnection::connectToBus(bus->address(), name);
    for (auto _ : state) {
        DBusApplicationBus first(connection);
        if (first.claim() != ApplicationBus::Claim::First)
            state.SkipWithError("the name was not free");
        state.PauseTiming();
        // Let the release reach the bus before the next claim.
        QDBusConnection(connection)
            .call(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        state.ResumeTiming();
    }
    QDBusConnection::disconnectFromBus(name);
}

void BM_LaterStartHandsOver(benchmark::State &state)
{
    // The running window answers on a thread of its own, with its own event loop.
    QThread runningThread;
    runningThread.start();
    QObject context;
    context.moveToThread(&runningThread);
    std::unique_ptr<DBusApplicationBus> running;
    const QString runningName = connectionName();
    QMetaObject::invokeMethod(
        &context,
        [&] {
            running = std::make_unique<DBusApplicationBus>(
                QDBusConnection::connectToBus(bus->address(), runningName));
            running->claim();
            running->setReceiver([](const AppRequest &) {});
        },
        Qt::BlockingQueuedConnection);

    const AppRequest request{AppRequest::Kind::Open, QStringLiteral("tel:555-1234"), {}, {}};
    for (auto _ : state) {
        const QString name = connectionName();
        {
            DBusApplicationBus later(QDBusConnection::connectToBus(bus->address(), name));
            if (later.claim() != ApplicationBus::Claim::Running ||
                later.handOver(request) != ApplicationBus::Handover::Delivered)
                state.SkipWithError("the hand-over failed");
        }
        QDBusConnection::disconnectFromBus(name);
    }

    QMetaObject::invokeMethod(
        &context, [&] { running.reset(); }, Qt::BlockingQueuedConnection);
    QDBusConnection::disconnectFromBus(runningName);
    runningThread.quit();
    runningThread.wait();
}

} // namespace

BENCHMARK(BM_FirstStartConnectsAndClaims)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClaimOnOpenConnection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaterStartHandsOver)->Unit(benchmark::kMicrosecond);

namespace {
std::unique_ptr<PrivateBus> privateBus;
}

BENCH_MAIN(
        .setUp =
            [] {
                privateBus = std::make_unique<PrivateBus>();
                if (!privateBus->isRunning()) {
                    std::fprintf(stderr, "no private bus: %s\n", qPrintable(privateBus->error()));
                    return 1;
                }
                bus = privateBus.get();
                return 0;
            },
        .finish =
            [](int status) {
                privateBus.reset();
                return status;
            })
