/*
 * Counts beeps on the calling thread and plays them on one worker. m_mutex guards m_pending and
 * m_stopping, which beep() and the destructor change and run() waits on. The backend is called
 * outside the lock, so a slow sound does not block beep().
 */
#include "platform/sound/CanberraBeeper.h"

#include "platform/sound/CanberraSound.h"

#include <QApplication>
#include <QMetaObject>

CanberraBeeper::CanberraBeeper()
    : CanberraBeeper(std::make_unique<CanberraSound>(), &CanberraBeeper::windowSystemBell)
{}

CanberraBeeper::CanberraBeeper(std::unique_ptr<SoundBackend> backend,
                               std::function<void()> fallback)
    : m_backend(std::move(backend))
    , m_fallback(std::move(fallback))
{}

CanberraBeeper::~CanberraBeeper()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void CanberraBeeper::beep()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_pending;
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void CanberraBeeper::windowSystemBell()
{
    // Qt rings the X bell (xcb_bell) only from the thread that owns the display connection.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void CanberraBeeper::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending > 0; });
            // Tested before a request is taken, which is how waiting beeps are dropped.
            if (m_stopping)
                return;
            --m_pending;
        }
        if (!m_backend->playBell() && m_fallback)
            m_fallback();
    }
}
