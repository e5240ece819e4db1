/*
 * What CanberraBeeper plays its sounds through. The real one is libcanberra
 * (CanberraSound); tests hand in backends that fail or hang. A backend is
 * only ever called from the beeper's own worker thread, so it may block.
 */
#pragma once

class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    // Plays the sound theme's bell once. False when it cannot be played.
    virtual bool playBell() = 0;
};
