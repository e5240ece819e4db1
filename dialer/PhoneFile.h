/*
 * The phone list file "Phone.dat" in a given directory, with the temporary
 * "Phone.new" that a delete goes through. The phone list window (Phonelst)
 * owns one and runs every file operation through it: load, append, rewrite,
 * read and delete. Records follow PhoneRecord.
 *
 * The file stays open from a load until the next append, rewrite or delete;
 * at most one handle to it is open at any time. A delete writes the new list
 * to "Phone.new" completely, flushes it, and renames it over "Phone.dat"
 * (DurableFile), so the list on disk is always either the old one or the new
 * one. A write that fails leaves every record that was there.
 */
#pragma once

#include "dialer/PhoneRecord.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class PhoneFile
{
public:
    explicit PhoneFile(const QString &directory);

    static QString fileName() { return QStringLiteral("Phone.dat"); }
    static QString tempFileName() { return QStringLiteral("Phone.new"); }
    // The lines an empty list shows.
    static QString noNames() { return QStringLiteral("No Names"); }
    static QString noNumbers() { return QStringLiteral("No Numbers"); }

    QString path() const;
    QString tempPath() const;

    struct Listing
    {
        // Line i holds record i + 1, as stored; the placeholders when there is no record.
        QStringList names;
        QStringList numbers;
        // Records in the file; only the first PhoneRecord::maxRecords of them are listed.
        qsizetype recordsInFile = 0;
        // Set when "Phone.dat" can be neither opened nor created: the lists hold the
        // placeholders and nothing on disk has been touched.
        QString error;
    };

    // Closes the handle of an earlier load, opens "Phone.dat" (creating it, empty, when
    // missing) and keeps it open. A file that may be read but not written still lists.
    Listing load();

    // Each of these closes the file afterwards. False, with errorString(), when nothing or
    // not all of it could be written; the records already there are kept.
    bool append(const QString &name, const QString &number);
    bool rewrite(int n, const QString &name, const QString &number);
    // Writes the list without record k. whenEmpty runs when the file holds no record, and
    // the file is then rewritten empty. False, with errorString(), when any step fails; the
    // file is then as it was.
    bool remove(int k, const std::function<void()> &whenEmpty = {});

    // Fills the record buffer with record n. A record beyond the end of the file (or one
    // that cannot be read) leaves the buffer empty, so a change offers empty defaults.
    const PhoneRecord::Record &read(int n);
    const PhoneRecord::Record &recordBuffer() const { return m_buffer; }

    // The count of the last load; appends go behind it.
    int recordCount() const { return m_count; }
    // Whether another record fits: record numbers stop at PhoneRecord::maxRecords.
    bool isFull() const { return m_count >= PhoneRecord::maxRecords; }
    bool isOpen() const { return m_file.isOpen(); }
    // Lets go of the handle; the next operation opens the file again.
    void close() { m_file.close(); }
    QString errorString() const { return m_error; }

private:
    bool ensureOpen();
    bool ensureWritable();
    bool writeRecord(qint64 offset, const QString &name, const QString &number);
    bool fail(const QString &reason);

    QString m_directory;
    QFile m_file;
    // Why the file could be opened for reading only; empty when it is writable.
    QString m_readOnlyReason;
    int m_count = 0;
    PhoneRecord::Record m_buffer;
    QString m_error;
};
