/*
 * The phone list reader on arbitrary bytes: the content of a Phone.dat
 * written by anyone. Loading must list length div 50 records (capped at the
 * list's limit), each exactly as PhoneRecord decodes it, and writing a record
 * back that was read must give its bytes again. The same bytes, taken as
 * text, go through the record writer and the number rule.
 *
 * Built with the other fuzz targets and run for a bounded time by
 * scripts/fuzz.sh [seconds], starting from corpus/phonefile.
 */
#include "dialer/DialRules.h"
#include "dialer/PhoneFile.h"
#include "dialer/PhoneRecord.h"
#include "platform/files/PosixFileSystem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<PhoneRecord::Record> records = PhoneRecord::decodeAll(bytes);
    check(records.size() == PhoneRecord::countIn(bytes.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const PhoneRecord::Record &record = records[i];
        check(record.name.size() == PhoneRecord::fieldLength);
        check(record.number.size() == PhoneRecord::fieldLength);
        const QByteArray stored =
            bytes.sliced(i * PhoneRecord::recordLength, PhoneRecord::recordLength);
        check(PhoneRecord::encode(record.name, record.number) == stored);
    }

    // Through the file, as the window loads it.
    check(folder().isValid());
    {
        QFile file(folder().filePath(PhoneFile::fileName()));
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    PosixFileSystem files;
    PhoneFile phoneFile(folder().path(), files);
    const PhoneFile::Listing listing = phoneFile.load();
    check(listing.error.isEmpty());
    check(listing.recordsInFile == records.size());
    if (records.isEmpty()) {
        check(listing.names == QStringList{PhoneFile::noNames()});
        check(listing.numbers == QStringList{PhoneFile::noNumbers()});
    } else {
        check(listing.names.size() == records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            check(listing.names[i] == records[i].name);
            check(listing.numbers[i] == records[i].number);
        }
    }
    const int last = int(records.size());
    check(phoneFile.read(last + 1) == PhoneRecord::Record{});
    if (last > 0)
        check(phoneFile.read(last) == records.last());

    // The bytes as typed text, into the writer and the number rule.
    const QString text = QString::fromUtf8(bytes);
    check(PhoneRecord::field(text).size() == PhoneRecord::fieldLength);
    const QString trimmed = PhoneRecord::trimBlanks(text);
    check(!trimmed.startsWith(u' ') && !trimmed.endsWith(u' '));
    if (isDialableNumber(text))
        check(PhoneRecord::toWindows1252(text).size() == text.size());
    return 0;
}
