/*
 * The beep that is heard: each call plays the sound theme's bell through a
 * SoundBackend (libcanberra in the program) and, when that fails, rings the
 * windowing system's bell instead. Calls only count a request and return; a
 * worker thread, started at the first beep, plays the requests one after
 * another, so a sound server that is slow to answer never holds up the
 * window, and no beep is merged into another (two in one tick are two sounds).
 */
#pragma once

#include "services/Beeper.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SoundBackend;

class CanberraBeeper : public Beeper
{
public:
    // libcanberra, falling back to the X bell rung on the user-interface thread.
    CanberraBeeper();
    // The fallback is called on the worker thread.
    CanberraBeeper(std::unique_ptr<SoundBackend> backend, std::function<void()> fallback);
    // Beeps not yet played are dropped; one that is playing is waited for.
    ~CanberraBeeper() override;
    CanberraBeeper(const CanberraBeeper &) = delete;
    CanberraBeeper &operator=(const CanberraBeeper &) = delete;

    void beep() override;

    // The windowing system's bell, rung from any thread.
    static void windowSystemBell();

private:
    void run();

    std::unique_ptr<SoundBackend> m_backend;
    std::function<void()> m_fallback;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_pending = 0;
    bool m_stopping = false;
    std::thread m_worker;
};
