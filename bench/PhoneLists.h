/*
 * The phone lists the benchmarks work on: count records of distinct names and
 * numbers, as the bytes of a Phone.dat, and writing them to a file.
 */
#pragma once

#include "dialer/PhoneRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray listOf(qint64 count)
{
    QByteArray bytes;
    bytes.reserve(count * PhoneRecord::recordLength);
    for (qint64 i = 1; i <= count; ++i)
        bytes += PhoneRecord::encode(QStringLiteral("Name %1").arg(i),
                                     QStringLiteral("(555) %1").arg(i, 7, 10, QLatin1Char('0')));
    return bytes;
}

inline bool writeList(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
