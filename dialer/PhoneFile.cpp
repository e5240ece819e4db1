#include "dialer/PhoneFile.h"

#include "shell/services/DurableFile.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using PhoneRecord::recordLength;

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PhoneFile::PhoneFile(const QString &directory)
    : m_directory(directory)
{}

QString PhoneFile::path() const
{
    return QDir(m_directory).filePath(fileName());
}

QString PhoneFile::tempPath() const
{
    return QDir(m_directory).filePath(tempFileName());
}

PhoneFile::Listing PhoneFile::load()
{
    Listing listing;
    m_error.clear();
    m_count = 0;
    m_file.close();
    if (ensureOpen()) {
        listing.recordsInFile = PhoneRecord::countIn(m_file.size());
        const qsizetype listed = qMin<qsizetype>(listing.recordsInFile, PhoneRecord::maxRecords);
        m_file.seek(0);
        const QByteArray bytes = m_file.read(listed * recordLength);
        // A read that comes up short lists what it got.
        const QList<PhoneRecord::Record> records = PhoneRecord::decodeAll(bytes);
        m_count = int(records.size());
        listing.names.reserve(records.size());
        listing.numbers.reserve(records.size());
        for (const PhoneRecord::Record &record : records) {
            listing.names.append(record.name);
            listing.numbers.append(record.number);
        }
    } else {
        listing.error = m_error;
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
    if (!ensureWritable())
        return false;
    // Behind the last whole record: the bytes of an incomplete one are overwritten. The
    // length is taken now, so that a record another program added since the load survives.
    const qsizetype count = PhoneRecord::countIn(m_file.size());
    if (count >= PhoneRecord::maxRecords) {
        m_file.close();
        return fail(QStringLiteral("the list holds the most records it can, %1")
                        .arg(PhoneRecord::maxRecords));
    }
    return writeRecord(qint64(count) * recordLength, name, number);
}

bool PhoneFile::rewrite(int n, const QString &name, const QString &number)
{
    m_error.clear();
    if (n < 1 || n > PhoneRecord::maxRecords)
        return fail(QStringLiteral("there is no record %1").arg(n));
    if (!ensureWritable())
        return false;
    return writeRecord(qint64(n - 1) * recordLength, name, number);
}

bool PhoneFile::remove(int k, const std::function<void()> &whenEmpty)
{
    m_error.clear();
    if (!ensureWritable())
        return false;
    const qsizetype n = PhoneRecord::countIn(m_file.size());
    QByteArray kept;
    if (n < 1) {
        if (whenEmpty)
            whenEmpty();
    } else {
        m_file.seek(0);
        kept = m_file.read(n * recordLength);
        if (kept.size() != n * recordLength)
            return fail(m_file.errorString());
        if (k >= 1 && k <= n)
            kept.remove(qsizetype(k - 1) * recordLength, recordLength);
    }

    QString why;
    if (!DurableFile::writeSynced(tempPath(), kept, &why)) {
        QFile::remove(tempPath());
        return fail(why);
    }
    // The new list keeps the old one's permissions.
    QFile::setPermissions(tempPath(), m_file.permissions());
    m_file.close();
    // Once the rename is done the delete is done, even should flushing the folder fail.
    if (!DurableFile::replace(tempPath(), path(), &why) && QFile::exists(tempPath())) {
        QFile::remove(tempPath());
        return fail(why);
    }
    return true;
}

const PhoneRecord::Record &PhoneFile::read(int n)
{
    m_buffer = {};
    if (n < 1 || !ensureOpen())
        return m_buffer;
    const qint64 offset = qint64(n - 1) * recordLength;
    if (offset + recordLength > m_file.size() || !m_file.seek(offset))
        return m_buffer;
    const QByteArray bytes = m_file.read(recordLength);
    if (bytes.size() == recordLength)
        m_buffer = PhoneRecord::decode(bytes);
    return m_buffer;
}

bool PhoneFile::ensureOpen()
{
    if (m_file.isOpen())
        return true;
    m_file.setFileName(path());
    if (m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_readOnlyReason.clear();
        return true;
    }
    const QString reason = m_file.errorString();
    if (m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_readOnlyReason = reason;
        return true;
    }
    return fail(reason);
}

bool PhoneFile::ensureWritable()
{
    if (!ensureOpen())
        return false;
    if (!m_readOnlyReason.isEmpty())
        return fail(m_readOnlyReason);
    return true;
}

bool PhoneFile::writeRecord(qint64 offset, const QString &name, const QString &number)
{
    const QByteArray record = PhoneRecord::encode(name, number);
    m_buffer = PhoneRecord::decode(record);

    const int fd = m_file.handle();
    const qint64 sizeBefore = m_file.size();
    qsizetype done = 0;
    bool written = true;
    while (done < record.size()) {
        const ssize_t n = ::pwrite(fd, record.constData() + done, size_t(record.size() - done),
                                   off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            written = false;
            break;
        }
        done += n;
    }
    if (written && ::fsync(fd) != 0)
        written = false;
    if (!written) {
        const QString reason = systemError();
        // A record that went only partly behind the end is taken off again. Should that
        // fail too, the incomplete record is still ignored by every load.
        if (m_file.size() > sizeBefore && ::ftruncate(fd, off_t(sizeBefore)) != 0) {
        }
        m_file.close();
        return fail(reason);
    }
    m_file.close();
    return true;
}

bool PhoneFile::fail(const QString &reason)
{
    m_error = reason;
    return false;
}
