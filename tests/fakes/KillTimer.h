/*
 * For kill trials in a child process: SIGKILL to this process after the given
 * number of microseconds, wherever it is then, as a crash or a power cut would
 * come.
 */
#pragma once

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

inline void killSelfAfter(long microseconds)
{
    ::signal(SIGALRM, [](int) { ::kill(::getpid(), SIGKILL); });
    itimerval timer{};
    timer.it_value.tv_sec = microseconds / 1000000;
    timer.it_value.tv_usec = microseconds % 1000000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}
