/*
 * Holds a delay lock from logind while one is wanted, and passes sleep and wake on to the
 * handlers. A request is asynchronous: its answer is checked against the current wish, and is
 * either kept as the lock or dropped. A refusal blocks further requests until the service
 * registers again, apart from a few quick retries for a service that is still starting. The sleep
 * signal runs the handler first and then gives up the lock.
 */
#include "platform/logind/LogindSleepWatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <utility>

const QString LogindSleepWatch::service = QStringLiteral("org.freedesktop.login1");
const QString LogindSleepWatch::path = QStringLiteral("/org/freedesktop/login1");
const QString LogindSleepWatch::interface = QStringLiteral("org.freedesktop.login1.Manager");

LogindSleepWatch::LogindSleepWatch() = default;

LogindSleepWatch::LogindSleepWatch(const QDBusConnection &bus)
    : m_bus(bus)
{}

QDBusConnection &LogindSleepWatch::bus()
{
    // Empty unless the constructor was given a connection.
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    // The watcher also marks that the signals are connected. m_bus cannot serve for that, as it is
    // already set when the caller named the bus.
    if (!m_watcher) {
        QDBusConnection &b = *m_bus;
        b.connect(service, path, interface, QStringLiteral("PrepareForSleep"), this,
                  SLOT(onPrepareForSleep(bool)));
        // logind started, or started again, after a refusal: ask again.
        m_watcher =
            new QDBusServiceWatcher(service, b, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            // A newly registered service owes nothing to the old refusal, so it gets the full
            // number of early retries again.
            m_refused = false;
            m_earlyRetries = 0;
            if (m_asking)
                m_registeredWhileAsking = true;
            else if (m_wanted)
                ask();
        });
    }
    return *m_bus;
}

void LogindSleepWatch::delaySleep(bool wanted)
{
    // Recorded before asking, because the answer handler reads it to decide whether the lock is
    // still needed.
    m_wanted = wanted;
    if (!wanted) {
        // Closing the descriptor is what lets the sleep go on.
        m_lock = QDBusUnixFileDescriptor();
        return;
    }
    ask();
}

void LogindSleepWatch::ask()
{
    // One request or one lock at a time: calling delaySleep(true) twice sends a single Inhibit,
    // and a second lock is never held beside the first.
    if (m_asking || m_refused || m_lock.isValid())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Zantorin")
         << QStringLiteral("Wake for the alarm") << QStringLiteral("delay");
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), &m_answers);
    connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
            [this](QDBusPendingCallWatcher *finished) {
                QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                finished->deleteLater();
                m_asking = false;
                // Read and cleared together, so that the note applies to this request and not to
                // the next one.
                const bool registeredMeanwhile = std::exchange(m_registeredWhileAsking, false);
                if (!reply.isValid()) {
                    // Stays set while a retry is pending, so that a delaySleep(true) in between
                    // does not send a request of its own.
                    m_refused = true;
                    const QDBusError::ErrorType error = reply.error().type();
                    // A service that has just taken its name may not have its object yet.
                    const bool starting = error == QDBusError::UnknownObject ||
                                          error == QDBusError::UnknownMethod ||
                                          error == QDBusError::UnknownInterface;
                    if (registeredMeanwhile || (starting && m_earlyRetries < maxEarlyRetries)) {
                        if (!registeredMeanwhile)
                            ++m_earlyRetries;
                        // A refusal that crossed with the registration is asked again at once. A
                        // service still starting gets 200 ms each time, so 10 retries give it
                        // about 2 seconds, plus the time its answers take.
                        QTimer::singleShot(registeredMeanwhile ? 0 : 200, &m_answers, [this] {
                            m_refused = false;
                            if (m_wanted)
                                ask();
                        });
                    }
                    return;
                }
                m_earlyRetries = 0;
                // Let go of while the answer was on its way: the descriptor closes here.
                if (m_wanted)
                    m_lock = reply.value();
            });
}

void LogindSleepWatch::onPrepareForSleep(bool start)
{
    if (start) {
        // The handler runs while the lock is still held, which is what gives it time before the
        // computer sleeps.
        if (m_handlers.goingToSleep)
            m_handlers.goingToSleep();
        // Whatever the handler did, the sleep must not wait on this program any longer.
        m_wanted = false;
        // With m_wanted false, an answer still on its way is dropped as well. After waking, a new
        // delay needs a new delaySleep(true).
        m_lock = QDBusUnixFileDescriptor();
        return;
    }
    if (m_handlers.wokenUp)
        m_handlers.wokenUp();
}
