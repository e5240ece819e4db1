/*
 * The font configuration, read on a thread of its own while the application is
 * set up. Reading it (the configuration files and the font caches) is the
 * largest single cost of a start, and the toolkit would read it on the main
 * thread when the window's first text is laid out. The configuration is the
 * font library's own, one for the whole process, so when the toolkit asks for
 * it, it is already there; should the toolkit ask first, the library reads it
 * once more and keeps one of the two.
 */
#pragma once

#include <thread>

class FontConfigPreload
{
public:
    FontConfigPreload();

    // Waits for the reading to end: before the first text is laid out.
    void wait();

private:
    // Joined, at the latest, when the start ends.
    std::jthread m_thread;
};
