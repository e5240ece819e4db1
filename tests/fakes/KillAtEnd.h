/*
 * For the real program a test starts in the background: killed when the test
 * ends, however it ends (a failed check returns from the test at once), so
 * that no window outlives its test. A program the test has already ended is
 * left as it is.
 */
#pragma once

#include <QProcess>
#include <QScopeGuard>

[[nodiscard]] inline auto killAtEnd(QProcess &process)
{
    return qScopeGuard([&process] {
        process.kill();
        process.waitForFinished(5000);
    });
}
