/*
 * How much memory the process has resident right now, from /proc/self/statm:
 * what a flood that the program should not keep would make grow.
 */
#pragma once

#include <QFile>
#include <QList>

#include <unistd.h>

inline qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}
