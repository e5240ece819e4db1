/*
 * Plays the bell in steps whose results are kept: loadLibrary() finds the functions, openContext()
 * makes and opens the context, play() sends the event. A loading or opening step that fails leaves
 * m_play or m_context null, so a later bell does it again. playBell() runs the steps and holds
 * back further attempts after a failure.
 */
#include "platform/sound/CanberraSound.h"

#include "services/AppTitle.h"

namespace {

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

CanberraSound::CanberraSound(const QString &library)
    : m_library(library, 0)
{}

CanberraSound::~CanberraSound()
{
    // A context can only exist once all functions were resolved, so m_destroy needs no test of its
    // own.
    if (m_context)
        m_destroy(m_context);
}

bool CanberraSound::loadLibrary()
{
    // m_play is resolved last, so when it is set the other four are too.
    if (m_play)
        return true;
    if (!m_library.load())
        return false;
    const bool complete = resolve(m_library, "ca_context_create", m_create) &&
                          resolve(m_library, "ca_context_destroy", m_destroy) &&
                          resolve(m_library, "ca_context_change_props", m_changeProps) &&
                          resolve(m_library, "ca_context_open", m_open) &&
                          resolve(m_library, "ca_context_play", m_play);
    if (!complete)
        m_play = nullptr;
    return complete;
}

bool CanberraSound::openContext()
{
    if (m_context)
        return true;
    if (!loadLibrary())
        return false;
    if (m_create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    const QByteArray id = desktopId().toUtf8();
    m_changeProps(m_context, CA_PROP_APPLICATION_NAME, "Zantorin", CA_PROP_APPLICATION_ID,
                  id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    if (m_open(m_context) != CA_SUCCESS) {
        // Kept, a context that did not open would pass for a ready one at the next bell.
        m_destroy(m_context);
        m_context = nullptr;
        return false;
    }
    return true;
}

bool CanberraSound::playBell()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < m_retryAfter)
        return false;
    const int result = openContext() ? play() : CA_ERROR_NOTAVAILABLE;
    // Counted from the start of the attempt: after a failure begun at second 100, bells are
    // refused until second 130.
    if (result != CA_SUCCESS)
        m_retryAfter = now + std::chrono::seconds(30);
    return result == CA_SUCCESS;
}

int CanberraSound::play()
{
    return m_play(m_context, m_nextId++, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                  "Beep", CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
}
