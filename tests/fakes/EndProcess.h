#pragma once

#include <QProcess>

// Ends a process the test started, by its pid: SIGTERM, then SIGKILL when it has not gone
// within graceMs. A process that is not running is left alone.
inline void endProcess(QProcess &process, int graceMs = 5000)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}
