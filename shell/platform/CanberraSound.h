/*
 * The bell event of the freedesktop sound theme, played through libcanberra.
 * The context is made, and the sound server reached, at the first bell rather
 * than at construction. After a failure the bells go unplayed for half a
 * minute (the sound libraries complain on every attempt), and then the sound
 * server is tried again, so one that starts later is still found.
 */
#pragma once

#include "shell/platform/SoundBackend.h"

#include <chrono>
#include <cstdint>

struct ca_context;

class CanberraSound : public SoundBackend
{
public:
    CanberraSound() = default;
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    bool playBell() override;

private:
    bool openContext();
    int play();

    ca_context *m_context = nullptr;
    // Every bell gets its own id: sounds that share one can cancel each other.
    std::uint32_t m_nextId = 1;
    std::chrono::steady_clock::time_point m_retryAfter;
};
