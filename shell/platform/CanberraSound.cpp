/*
 * Plays the theme's bell through one libcanberra context, which playBell opens on demand and keeps
 * for later bells until destruction.
 */
#include "shell/platform/CanberraSound.h"

#include "shell/services/AppTitle.h"

#include <canberra.h>

CanberraSound::~CanberraSound()
{
    if (m_context)
        ca_context_destroy(m_context);
}

bool CanberraSound::openContext()
{
    if (m_context)
        return true;
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    // A named array, because the pointers from constData() must stay valid through the call below.
    const QByteArray id = desktopId().toUtf8();
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Zantorin", CA_PROP_APPLICATION_ID,
                            id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    if (ca_context_open(m_context) != CA_SUCCESS) {
        // Without this the next attempt would take the unopened context for a ready one.
        ca_context_destroy(m_context);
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
    // A failure at second 100 silences bells until 130: one at 129 returns false without reaching
    // the library.
    if (result != CA_SUCCESS)
        m_retryAfter = now + std::chrono::seconds(30);
    return result == CA_SUCCESS;
}

int CanberraSound::play()
{
    return ca_context_play(m_context, m_nextId++, CA_PROP_EVENT_ID, "bell",
                           CA_PROP_EVENT_DESCRIPTION, "Beep", CA_PROP_CANBERRA_CACHE_CONTROL,
                           "permanent", nullptr);
}
