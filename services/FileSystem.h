/*
 * Files that more than one hand may change: the phone list works on its file
 * only through this. Each operation opens the file by its path, as it is
 * now, under a lock that the kernel drops when its holder ends (shared for
 * reading, exclusive for writing), so that two runs of the program, or two
 * users of one folder, take turns; and a file whose contents are rewritten
 * is, after a crash or a full disk at any point, either the old one or the
 * new one.
 *
 * The program passes PosixFileSystem (platform/files); the tests pass
 * FakeFileSystem, which works on real files and fails a write on cue.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FileSystem
{
public:
    // What tells one state of a file from another: a change of contents moves the times,
    // a rename over the file gives another inode.
    struct Status
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;

        friend bool operator==(const Status &, const Status &) = default;
    };

    // length bytes of a file, from offset.
    struct Span
    {
        qint64 offset = 0;
        qint64 length = 0;
    };

    enum class Access {
        Read,         // shared lock; a missing file is an error
        ReadOrCreate, // shared lock; a missing file is created empty; read-only if need be
        Write,        // exclusive lock; a missing file is created empty
    };

    // An open regular file, held under its lock until unlock() or its end.
    class File
    {
    public:
        virtual ~File() = default;

        virtual qint64 size() const = 0;
        // False when the file was opened for reading only; errorString() says why.
        virtual bool isWritable() const = 0;
        // Up to length bytes from offset, fewer at the end of the file.
        virtual bool read(qint64 offset, qint64 length, QByteArray *bytes) = 0;
        // All of data at offset, flushed to disk. On failure a part that went past the old
        // end is taken off again, so the file is as long as it was.
        virtual bool write(qint64 offset, const QByteArray &data) = 0;
        // Makes the contents the given spans of the present contents, in order (ascending
        // and apart), copied in bounded chunks. The new contents go to temporaryName in the
        // file's folder and replace the file by a rename; a file with more than one name
        // keeps its identity instead, rewritten in place after a flushed copy of the old
        // contents, which the next opening puts back should this one be cut short. On
        // failure the file holds its old contents.
        virtual bool keepOnly(const QList<Span> &spans, const QString &temporaryName) = 0;
        // Lets the lock go; the file stays open.
        virtual void unlock() = 0;
        virtual QString errorString() const = 0;
    };

    // Calls back for as long as it lives.
    class Watch
    {
    public:
        virtual ~Watch() = default;
    };

    virtual ~FileSystem() = default;

    // The file at path (links followed), or null with the reason in error. Waits a few
    // seconds at most for another holder of the lock.
    virtual std::unique_ptr<File> open(const QString &path, Access access, QString *error) = 0;
    // The present state of the file at path (links followed); nullopt when there is none.
    virtual std::optional<Status> status(const QString &path) const = 0;
    // Calls changed, from the event loop, whenever the file at path or a folder that holds
    // it may have changed: written, replaced by a rename, created or removed.
    virtual std::unique_ptr<Watch> watch(const QString &path, std::function<void()> changed) = 0;
};
