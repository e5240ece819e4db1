/*
 * The phone list file "Phone.dat" in a given folder, with the temporary
 * "Phone.new" that a delete goes through. The phone list window (Phonelst)
 * owns one and runs every file operation through it: load, append, rewrite,
 * read and delete. Records follow PhoneRecord; the file itself is reached
 * through the FileSystem service.
 *
 * Another run of the program, another user of a shared folder, or a tool
 * that replaces the file may change it at any time. So every operation opens
 * the file by its name, as it is now, under its lock (shared to read,
 * exclusive to write), and works on its present contents: an append goes
 * behind the present last record. A rewrite or a delete acts only on the
 * record the last load listed at that place; when the file holds another one
 * there now, it writes nothing and wasStale() says so.
 *
 * A delete writes the new list to "Phone.new", flushed, and renames it over
 * "Phone.dat", so the list on disk is always either the old one or the new
 * one; a list with more than one name keeps its identity (FileSystem). A
 * write that fails leaves every record that was there.
 *
 * The load leaves the file open until the next operation; at most one handle
 * to it is open at any time.
 */
#pragma once

#include "dialer/PhoneRecord.h"
#include "services/FileSystem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PhoneFile
{
public:
    PhoneFile(const QString &directory, FileSystem &files);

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

    enum class Missing { Create, Leave };

    // Closes the handle of an earlier load, opens "Phone.dat" (creating it, empty, when
    // missing, unless told to leave it) and keeps it open. A file that may be read but not
    // written still lists.
    Listing load(Missing missing = Missing::Create);

    // Each of these closes the file afterwards. False, with errorString(), when nothing or
    // not all of it could be written; the records already there are kept.
    bool append(const QString &name, const QString &number);
    bool rewrite(int n, const QString &name, const QString &number);
    // Writes the list without record k. whenEmpty runs when the file holds no whole record,
    // and the file is then left as it is. False, with errorString(), when any step fails; the
    // file is then as it was.
    bool remove(int k, const std::function<void()> &whenEmpty = {});
    // Whether the last rewrite or remove wrote nothing because its record had changed.
    bool wasStale() const { return m_stale; }

    // Fills the record buffer with record n of the file as it is now. A record beyond the
    // end (or one that cannot be read) leaves the buffer empty, so a change offers empty
    // defaults.
    const PhoneRecord::Record &read(int n);
    const PhoneRecord::Record &recordBuffer() const { return m_buffer; }
    // Whether the file holds at place n what the last load listed there (or, as then, no
    // record); true too when it cannot be read, so that the write that follows says why.
    bool isAsLoaded(int n);

    // Whether the file is another now than at the last load: written, replaced or removed.
    bool changedSinceLoad();
    // Calls changed, from the event loop, whenever the file changes after a load.
    void followChanges(std::function<void()> changed);

    // The count of the last load; appends go behind it.
    int recordCount() const { return m_count; }
    // Whether another record fits: record numbers stop at PhoneRecord::maxRecords.
    bool isFull() const { return m_count >= PhoneRecord::maxRecords; }
    bool isOpen() const { return m_file != nullptr; }
    // Lets go of the handle; the next operation opens the file again.
    void close() { m_file.reset(); }
    QString errorString() const { return m_error; }

private:
    std::unique_ptr<FileSystem::File> openNow(FileSystem::Access access);
    // Record n as the last load listed it, or nullopt when it listed no record there.
    std::optional<QByteArray> loadedRecord(int n) const;
    std::optional<QByteArray> presentRecord(FileSystem::File &file, int n, bool *readable);
    bool matchesLoad(FileSystem::File &file, int n);
    bool fail(const QString &reason);

    QString m_directory;
    FileSystem &m_files;
    std::unique_ptr<FileSystem::File> m_file;
    std::unique_ptr<FileSystem::Watch> m_watch;
    // The listed records as the last load read them, and the file's state then.
    QByteArray m_loaded;
    std::optional<FileSystem::Status> m_loadedStatus;
    int m_count = 0;
    PhoneRecord::Record m_buffer;
    QString m_error;
    bool m_stale = false;
};
