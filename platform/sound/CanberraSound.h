/*
 * The bell event of the freedesktop sound theme, played through libcanberra.
 * The library is loaded, the context made and the sound server reached at the
 * first bell rather than at start, so a program that never beeps never loads
 * the sound libraries. After a failure (no library, no server) the bells go
 * unplayed for half a minute (the sound libraries complain on every attempt),
 * and then everything is tried again, so a sound server that starts later is
 * still found.
 */
#pragma once

#include "platform/sound/SoundBackend.h"

#include <QLibrary>

#include <canberra.h>

#include <chrono>
#include <cstdint>

class CanberraSound : public SoundBackend
{
public:
    // The library's file name is for the tests; the program plays through libcanberra.so.0.
    explicit CanberraSound(const QString &library = QStringLiteral("canberra"));
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    bool playBell() override;

private:
    bool loadLibrary();
    bool openContext();
    int play();

    QLibrary m_library;
    decltype(&ca_context_create) m_create = nullptr;
    decltype(&ca_context_destroy) m_destroy = nullptr;
    decltype(&ca_context_change_props) m_changeProps = nullptr;
    decltype(&ca_context_open) m_open = nullptr;
    decltype(&ca_context_play) m_play = nullptr;

    ca_context *m_context = nullptr;
    // Every bell gets its own id: sounds that share one can cancel each other.
    std::uint32_t m_nextId = 1;
    std::chrono::steady_clock::time_point m_retryAfter;
};
