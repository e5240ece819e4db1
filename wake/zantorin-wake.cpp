/*
 * zantorin-wake TIME: wakes the computer from sleep at TIME, whole seconds
 * since the epoch, by a CLOCK_REALTIME_ALARM timer, and waits for it. The
 * program starts it as the computer goes to sleep, for its next alarm or the
 * end of its countdown, and ends it after the wake; it also ends when the
 * program does.
 *
 * Such a timer needs CAP_WAKE_ALARM, which the package grants this file (and
 * only this file) with setcap. So it takes as little as it can: one argument,
 * a time in the future and at most eight days ahead, and nothing from the
 * environment; it writes nothing, and drops the capability once the timer is
 * set. The exit status says how it went.
 */
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>

#include <linux/capability.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <unistd.h>

namespace {

enum Status : int {
    Fired = 0,
    Failed = 1,       // the parent was gone, or the system has no such timer
    Refused = 2,      // the argument
    NoCapability = 3, // not allowed to set a timer that wakes the computer
};

constexpr std::int64_t mostAhead = 8 * 24 * 60 * 60;

// Plain decimal digits, no sign, no blanks, within range.
bool readSeconds(const char *text, std::int64_t &seconds)
{
    if (*text == '\0')
        return false;
    std::int64_t value = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > (INT64_MAX - 9) / 10)
            return false;
        value = value * 10 + (*c - '0');
    }
    seconds = value;
    return true;
}

void dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    syscall(SYS_capset, &header, data);
}

} // namespace

int main(int argc, char *argv[])
{
    // Ends with the program that started it, also when that one ended before this line.
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
        return Failed;

    std::int64_t at = 0;
    if (argc != 2 || !readSeconds(argv[1], at))
        return Refused;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (at <= now.tv_sec || at - now.tv_sec > mostAhead)
        return Refused;

    const int timer = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (timer < 0)
        return errno == EPERM ? NoCapability : Failed;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(at);
    if (timerfd_settime(timer, TFD_TIMER_ABSTIME, &when, nullptr) != 0)
        return Failed;
    dropCapabilities();

    for (;;) {
        std::uint64_t expirations = 0;
        const ssize_t got = read(timer, &expirations, sizeof expirations);
        if (got == static_cast<ssize_t>(sizeof expirations))
            return Fired;
        if (got < 0 && errno == EINTR)
            continue;
        return Failed;
    }
}
