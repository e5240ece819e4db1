/*
 * The calls that make a save survive a crash or a power cut: writing the
 * contents, flushing a file, putting a file in place by a rename, and
 * flushing the folder that holds it. DurableFile::save() (the settings) and
 * PosixFileSystem (the phone list) make them through this, so that a test
 * can make a write fail, or see that a save takes each step in its order
 * (tests/fakes/FakeFileSystem does both). Each sets errno when it fails.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class DurableSteps
{
public:
    virtual ~DurableSteps() = default;

    // All of data at offset, or at the descriptor's position when offset is negative.
    virtual bool writeAt(int fd, QByteArrayView data, qint64 offset);
    virtual bool flush(int fd);
    // Flushes the folder that holds path.
    virtual bool flushFolder(const QString &path);
    virtual bool moveOver(const QByteArray &from, const QByteArray &to);

    // The system's own steps, for the callers that pass none.
    static DurableSteps &system();
};
