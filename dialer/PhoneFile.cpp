#include "dialer/PhoneFile.h"

#include <QDir>

using Access = FileSystem::Access;
using PhoneRecord::recordLength;

PhoneFile::PhoneFile(const QString &directory, FileSystem &files)
    : m_directory(directory)
    , m_files(files)
{}

QString PhoneFile::path() const
{
    return QDir(m_directory).filePath(fileName());
}

QString PhoneFile::tempPath() const
{
    return QDir(m_directory).filePath(tempFileName());
}

PhoneFile::Listing PhoneFile::load(Missing missing)
{
    Listing listing;
    m_error.clear();
    m_count = 0;
    m_loaded.clear();
    m_file.reset();
    QString why;
    m_file = m_files.open(path(), missing == Missing::Create ? Access::ReadOrCreate : Access::Read,
                          &why);
    if (m_file) {
        listing.recordsInFile = PhoneRecord::countIn(m_file->size());
        const qsizetype listed = qMin<qsizetype>(listing.recordsInFile, PhoneRecord::maxRecords);
        // A read that comes up short lists what it got.
        m_file->read(0, qint64(listed) * recordLength, &m_loaded);
        m_loaded.truncate(PhoneRecord::countIn(m_loaded.size()) * recordLength);
        // Taken under the lock, so that it belongs to the records just read.
        m_loadedStatus = m_files.status(path());
        m_file->unlock();
        const QList<PhoneRecord::Record> records = PhoneRecord::decodeAll(m_loaded);
        m_count = int(records.size());
        listing.names.reserve(records.size());
        listing.numbers.reserve(records.size());
        for (const PhoneRecord::Record &record : records) {
            listing.names.append(record.name);
            listing.numbers.append(record.number);
        }
    } else {
        m_loadedStatus = m_files.status(path());
        // Gone and to be left so: an empty list, not an error.
        if (missing == Missing::Create || m_loadedStatus)
            listing.error = m_error = why;
    }
    if (m_count < 1) {
        listing.names = {noNames()};
        listing.numbers = {noNumbers()};
    }
    return listing;
}

bool PhoneFile::append(const QString &name, const QString &number)
{
    m_error.clear();
    m_stale = false;
    const std::unique_ptr<FileSystem::File> file = openNow(Access::Write);
    if (!file)
        return false;
    // Behind the last whole record of the file as it is now: a record another program added
    // since the load is kept, and the bytes of an incomplete one are overwritten.
    const qsizetype count = PhoneRecord::countIn(file->size());
    if (count >= PhoneRecord::maxRecords)
        return fail(QStringLiteral("the list holds the most records it can, %1")
                        .arg(PhoneRecord::maxRecords));
    const QByteArray record = PhoneRecord::encode(name, number);
    m_buffer = PhoneRecord::decode(record);
    return file->write(qint64(count) * recordLength, record) || fail(file->errorString());
}

bool PhoneFile::rewrite(int n, const QString &name, const QString &number)
{
    m_error.clear();
    m_stale = false;
    if (n < 1 || n > PhoneRecord::maxRecords)
        return fail(QStringLiteral("there is no record %1").arg(n));
    const std::unique_ptr<FileSystem::File> file = openNow(Access::Write);
    if (!file)
        return false;
    if (!matchesLoad(*file, n))
        return false;
    const QByteArray record = PhoneRecord::encode(name, number);
    m_buffer = PhoneRecord::decode(record);
    if (!file->write(qint64(n - 1) * recordLength, record))
        return fail(file->errorString());
    // The list has seen its own change.
    if (loadedRecord(n))
        m_loaded.replace(qsizetype(n - 1) * recordLength, recordLength, record);
    return true;
}

bool PhoneFile::remove(int k, const std::function<void()> &whenEmpty)
{
    m_error.clear();
    m_stale = false;
    std::unique_ptr<FileSystem::File> file = openNow(Access::Write);
    if (!file)
        return false;
    if (!matchesLoad(*file, k))
        return false;
    const qint64 n = PhoneRecord::countIn(file->size());
    // No whole record: nothing to delete, and the bytes there (an incomplete record, which
    // the next append writes over) are kept.
    if (n < 1) {
        file.reset();
        if (whenEmpty)
            whenEmpty();
        return true;
    }
    QList<FileSystem::Span> kept;
    if (k >= 1 && k <= n) {
        kept = {{0, qint64(k - 1) * recordLength},
                {qint64(k) * recordLength, (n - k) * recordLength}};
        kept.removeIf([](const FileSystem::Span &span) { return span.length == 0; });
    } else {
        kept = {{0, n * recordLength}};
    }
    const bool done = file->keepOnly(kept, tempFileName());
    const QString why = file->errorString();
    // The lock goes before any message waits for the user.
    file.reset();
    if (!done)
        return fail(why);
    if (loadedRecord(k))
        m_loaded.remove(qsizetype(k - 1) * recordLength, recordLength);
    return true;
}

const PhoneRecord::Record &PhoneFile::read(int n)
{
    m_buffer = {};
    if (n < 1)
        return m_buffer;
    m_file = openNow(Access::Read);
    if (!m_file)
        return m_buffer;
    bool readable = false;
    const std::optional<QByteArray> record = presentRecord(*m_file, n, &readable);
    m_file->unlock();
    if (record)
        m_buffer = PhoneRecord::decode(*record);
    return m_buffer;
}

bool PhoneFile::isAsLoaded(int n)
{
    m_file = openNow(Access::Read);
    if (!m_file) {
        m_error.clear();
        // Removed since: as loaded only when no record was listed there.
        return m_files.status(path()) || !loadedRecord(n);
    }
    bool readable = false;
    const std::optional<QByteArray> record = presentRecord(*m_file, n, &readable);
    m_file->unlock();
    return !readable || record == loadedRecord(n);
}

bool PhoneFile::changedSinceLoad()
{
    const std::optional<FileSystem::Status> now = m_files.status(path());
    if (now != m_loadedStatus)
        return true;
    if (!now)
        return false;
    // Two writes within one tick of the file system's clock leave the times as they were:
    // the records tell.
    m_file = openNow(Access::Read);
    m_error.clear();
    if (!m_file)
        return false;
    QByteArray listed;
    const bool read = m_file->read(0, m_loaded.size(), &listed);
    m_file->unlock();
    return read && listed != m_loaded;
}

void PhoneFile::followChanges(std::function<void()> changed)
{
    m_watch = m_files.watch(path(), [this, changed = std::move(changed)] {
        if (changedSinceLoad())
            changed();
    });
}

// Closes the handle of the last load first: only one is ever open.
std::unique_ptr<FileSystem::File> PhoneFile::openNow(FileSystem::Access access)
{
    m_file.reset();
    return m_files.open(path(), access, &m_error);
}

std::optional<QByteArray> PhoneFile::loadedRecord(int n) const
{
    const qsizetype offset = qsizetype(n - 1) * recordLength;
    if (n < 1 || offset + recordLength > m_loaded.size())
        return std::nullopt;
    return m_loaded.sliced(offset, recordLength);
}

std::optional<QByteArray> PhoneFile::presentRecord(FileSystem::File &file, int n, bool *readable)
{
    const qint64 offset = qint64(n - 1) * recordLength;
    QByteArray bytes;
    *readable = file.read(offset, recordLength, &bytes);
    if (!*readable || bytes.size() != recordLength)
        return std::nullopt;
    return bytes;
}

// A stale view would overwrite or delete another record than the one the user chose.
bool PhoneFile::matchesLoad(FileSystem::File &file, int n)
{
    bool readable = false;
    const std::optional<QByteArray> present = presentRecord(file, n, &readable);
    if (!readable)
        return fail(file.errorString());
    if (present == loadedRecord(n))
        return true;
    m_stale = true;
    return fail(QStringLiteral("another program has changed the list"));
}

bool PhoneFile::fail(const QString &reason)
{
    m_error = reason;
    return false;
}
