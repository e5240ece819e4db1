/*
 * The phone list file on real files in a temporary folder: loading, the
 * partial last record, append, rewrite, read and delete, the single handle,
 * a delete killed part way, and writes that fail on a full disk, over a
 * file-size limit or in a folder that cannot be written. Whatever is planted
 * under "Phone.new" takes no byte; a list linked into place, symbolically or
 * by a second name, stays linked and keeps its identity; a list larger than
 * memory is copied in bounded chunks.
 */
#include "FakeFileSystem.h"
#include "FileBytes.h"
#include "KillTimer.h"
#include "Sanitizers.h"
#include "SmallDisk.h"

#include "dialer/PhoneFile.h"
#include "platform/files/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using PhoneRecord::Record;

namespace {

// Encodes each pair and joins the results with no separator, so the entry at index i starts at
// byte i * 50. The lists planted by hand this way have the layout the tests cut apart by offset.
QByteArray records(const QList<std::pair<QString, QString>> &entries)
{
    QByteArray bytes;
    for (const auto &[name, number] : entries)
        bytes += PhoneRecord::encode(name, number);
    return bytes;
}

// Records named "Name 1", "Name 2", ... with numbers "555-0001", ...
QByteArray numberedRecords(int count)
{
    // Numbers start at 1 to match the record numbers PhoneFile takes, so record k holds "Name k".
    // The width of 4 is a minimum: 7 gives "555-0007", while 32770 gives "555-32770", which still
    // fits a 25-character field.
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += PhoneRecord::encode(QStringLiteral("Name %1").arg(i),
                                     QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0')));
    return bytes;
}

// Works out the list a delete should leave. k counts from 1, so k = 2 cuts bytes 50 to 99. The
// bytes are taken by value, which leaves the caller's old list whole for later comparison.
QByteArray withoutRecord(QByteArray bytes, int k)
{
    return bytes.remove(qsizetype(k - 1) * PhoneRecord::recordLength, PhoneRecord::recordLength);
}

// The form in which a field comes back from a load: "Bob" becomes "Bob" and 22 blanks. The last
// argument also cuts longer text to the field length, as storing it does.
QString padded(const QString &text)
{
    return text.leftJustified(PhoneRecord::fieldLength, u' ', true);
}

// The file a name leads to, links followed; 0 when there is none.
quint64 inodeOf(const QString &path)
{
    // Equal numbers mean two names share one file, which tells a list rewritten in place from one
    // replaced by a new file. The names compared in these tests lie in the same temporary folder,
    // so the device number can be left out.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// The permission bits of the file a name leads to.
int modeOf(const QString &path)
{
    // The mask drops the file type and keeps the set-id and sticky bits along with the nine
    // ordinary ones. The -1 for a name that leads nowhere equals no real mode, so a comparison
    // with an expected mode fails.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// How many descriptors of this process are open on path.
int handlesTo(const QString &path)
{
    // Entries in /proc/self/fd are links to the resolved name of the open file, so the path has to
    // be made canonical too, or a temporary folder reached through a link would never match.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System keeps descriptors whose link target is no existing file, such as pipes and
    // sockets, in the listing. They are harmless here, because their targets differ from the
    // list's path.
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++count;
    }
    return count;
}

// Runs body in a child process and returns its exit code, or -1 when it did not exit.
template <typename Body> int inChild(Body body)
{
    // Resource limits and dropped user ids cannot be undone freely, so they are set in a child and
    // end with it. The child leaves through _exit, which skips the exit handlers and buffered
    // output inherited from the test program. A QVERIFY in the child would not reach the parent's
    // results, so the body reports by exit code, of which the low 8 bits arrive.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The three ways a list is changed, as a value, so that one test body can put each of them through
// the same failure.
enum class Operation { Append, Rewrite, Delete };

// Gives each operation fixed arguments, so callers can predict the bytes. Rewrite aims one past
// the last record: with 3 records it writes record 4 and the file has to grow, just as for Append.
// Delete takes record 1, which moves all later ones.
bool run(PhoneFile &file, Operation operation)
{
    switch (operation) {
    case Operation::Append:
        return file.append(QStringLiteral("New Name"), QStringLiteral("555-9999"));
    case Operation::Rewrite:
        return file.rewrite(file.recordCount() + 1, QStringLiteral("New Name"),
                            QStringLiteral("555-9999"));
    case Operation::Delete:
        return file.remove(1);
    }
    // Reached by no enumerator; it gives the function a result on every path, and a value outside
    // the enum would count as a failed change.
    return false;
}

} // namespace

// What refuses the writing: the whole mount, the folder's permissions alone, or those of the
// folder and the list together.
enum class ReadOnly { Mount, Folder, FolderAndFile };
// What already waits under the temporary name when a delete starts.
enum class Planted { LinkToVictim, DanglingLink, Fifo, Directory, LeftoverFile };

// The data tables carry these enums as meta types from addColumn to QFETCH. The macro has to stand
// outside any namespace, which is why these lines follow the unnamed one.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(ReadOnly)
Q_DECLARE_METATYPE(Planted)

class tst_PhoneFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each data row, so no row sees
    // the files of the one before.
    void init();

    void missingFileIsCreatedEmpty();
    void loadKeepsRecordOrderAndPadding();
    void partialLastRecordIsOverwrittenByAppend();
    void appendCutsAndEncodes_data();
    void appendCutsAndEncodes();
    void rewriteReplacesInPlace();
    void rewriteOnEmptyFileMakesRecordOne();
    void readFillsTheBuffer();
    void remove_data();
    void remove();
    void removeWithoutWholeRecordKeepsTheBytes_data();
    void removeWithoutWholeRecordKeepsTheBytes();
    void removeKeepsPermissions();
    void oneHandleAtMost();
    void killedDeleteLeavesOldOrNew_data();
    void killedDeleteLeavesOldOrNew();
    void fileSizeLimitLosesNothing_data();
    void fileSizeLimitLosesNothing();
    void fullDiskLosesNothing_data();
    void fullDiskLosesNothing();
    void unopenableFile();
    void readOnlyFolderStillLists_data();
    void readOnlyFolderStillLists();
    void moreRecordsThanTheListHolds();

    void plantedTemporaryNameTakesNothing_data();
    void plantedTemporaryNameTakesNothing();
    void plantedByAnotherUserInSharedFolder();
    void linkedListStaysLinked_data();
    void linkedListStaysLinked();
    void failedRewriteInPlacePutsOldBack_data();
    void failedRewriteInPlacePutsOldBack();
    void deleteOfListLargerThanMemory();

private:
    // Both paths are built from the current folder on each call, so they are usable once init()
    // has run and change from row to row.
    QString datPath() const { return m_dir->filePath(PhoneFile::fileName()); }
    QString newPath() const { return m_dir->filePath(PhoneFile::tempFileName()); }

    // Owns the folder of the current row; giving it a new one deletes the old folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by all rows and not renewed by init(), so its failure counter keeps growing and a
    // planned failure has to be switched off by the test that set it.
    FakeFileSystem m_files;
};

void tst_PhoneFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_PhoneFile::missingFileIsCreatedEmpty()
{
    // A first start: loading creates the file with 0 bytes and reports no error. The lists still
    // hold one placeholder line each, so the number of lines is not the number of records;
    // recordsInFile and recordCount() tell the real 0.
    PhoneFile file(m_dir->path(), m_files);
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, QStringList{"No Names"});
    QCOMPARE(listing.numbers, QStringList{"No Numbers"});
    QCOMPARE(listing.recordsInFile, 0);
    QVERIFY(listing.error.isEmpty());
    QVERIFY(QFile::exists(datPath()));
    QCOMPARE(QFileInfo(datPath()).size(), 0);
    QCOMPARE(file.recordCount(), 0);
}

void tst_PhoneFile::loadKeepsRecordOrderAndPadding()
{
    // The names are out of alphabetical order on purpose: a load that sorted them would put Amy
    // first and fail the comparison.
    QVERIFY(writeFile(datPath(), records({{"Zed", "3"}, {"Amy", "1"}, {"Bob", "555-1234"}})));
    PhoneFile file(m_dir->path(), m_files);
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, (QStringList{padded("Zed"), padded("Amy"), padded("Bob")}));
    QCOMPARE(listing.numbers, (QStringList{padded("3"), padded("1"), padded("555-1234")}));
    QCOMPARE(file.recordCount(), 3);
}

void tst_PhoneFile::partialLastRecordIsOverwrittenByAppend()
{
    // Two whole records and 20 stray bytes make 120 bytes. 120 / 50 gives 2 records, so the next
    // one belongs at offset 100, over the stray bytes, and the file ends at 150. Appending at the
    // end of the file instead would leave 170 bytes and shift the new record by 20.
    const QByteArray two = numberedRecords(2);
    QVERIFY(writeFile(datPath(), two + QByteArray(20, 'z')));
    PhoneFile file(m_dir->path(), m_files);
    QCOMPARE(file.load().names.size(), 2);
    QCOMPARE(file.recordCount(), 2);

    QVERIFY(file.append(QStringLiteral("Third"), QStringLiteral("333")));
    // A successful change closes the handle; the bytes are then read back through a separate one.
    QVERIFY(!file.isOpen());
    const QByteArray bytes = readFile(datPath());
    QCOMPARE(bytes.size(), 150);
    QCOMPARE(bytes.first(100), two);
    QCOMPARE(bytes.sliced(100),
             PhoneRecord::encode(QStringLiteral("Third"), QStringLiteral("333")));
    QVERIFY(!QFile::exists(newPath()));
}

void tst_PhoneFile::appendCutsAndEncodes_data()
{
    // Each row gives the texts as typed, the 50 bytes they must become, and the name as a load
    // returns it. "stored" is the name field and the number field, 25 bytes each.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("listedName");
    QTest::newRow("30-character name is cut to 25")
        << QStringLiteral("Bartholomew Fitzgerald-Smy") + QStringLiteral("thes") << "555"
        << QByteArray("Bartholomew Fitzgerald-Sm") + QByteArray("555").append(22, ' ')
        << QStringLiteral("Bartholomew Fitzgerald-Sm");
    QTest::newRow("3-character name comes back with 22 blanks")
        << "Bob"
        << "1" << QByteArray("Bob").append(22, ' ') + QByteArray("1").append(24, ' ')
        << QStringLiteral("Bob") + QString(22, u' ');
    // The name has 10 characters and takes 10 bytes, so 15 blanks fill the field. In UTF-8 it
    // would take 12 bytes, and the padding would no longer match the length in characters.
    QTest::newRow("non-ASCII name as Windows-1252 bytes")
        << QStringLiteral("Zoë Müller") << "(555) 123-4567"
        << QByteArray("Zo\xEB M\xFCller").append(15, ' ') +
               QByteArray("(555) 123-4567").append(11, ' ')
        << QStringLiteral("Zoë Müller") + QString(15, u' ');
    QTest::newRow("long number is cut to 25")
        << "N" << QString(30, u'7') << QByteArray("N").append(24, ' ') + QByteArray(25, '7')
        << QStringLiteral("N") + QString(24, u' ');
}

void tst_PhoneFile::appendCutsAndEncodes()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QByteArray, stored);
    QFETCH(QString, listedName);
    // The folder starts empty, so the load creates the list and the append makes record 1. The
    // whole file can therefore be compared with "stored". The second load checks the way back from
    // bytes to text.
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QVERIFY(file.append(name, number));
    QCOMPARE(readFile(datPath()), stored);
    QCOMPARE(file.load().names, QStringList{listedName});
}

void tst_PhoneFile::rewriteReplacesInPlace()
{
    // Record 2 of 3 covers bytes 50 to 99. Comparing the whole file shows that both neighbours and
    // the length of 150 bytes are unchanged.
    const QByteArray old = numberedRecords(3);
    QVERIFY(writeFile(datPath(), old));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QVERIFY(file.rewrite(2, QStringLiteral("Changed"), QStringLiteral("(555) 000")));
    QVERIFY(!file.isOpen());
    QByteArray expected = old;
    expected.replace(50, 50,
                     PhoneRecord::encode(QStringLiteral("Changed"), QStringLiteral("(555) 000")));
    QCOMPARE(readFile(datPath()), expected);
    QVERIFY(!QFile::exists(newPath()));
}

void tst_PhoneFile::rewriteOnEmptyFileMakesRecordOne()
{
    // With no records, record 1 is one past the end, so a rewrite there has to be allowed and has
    // to grow the file from 0 to 50 bytes.
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    // The placeholder line is line 0, so a change writes record 1.
    QVERIFY(file.rewrite(1, QStringLiteral("First"), QStringLiteral("1")));
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, QStringList{padded("First")});
    QCOMPARE(listing.recordsInFile, 1);
}

void tst_PhoneFile::readFillsTheBuffer()
{
    // Two records and the 7 bytes of "partial" make 107 bytes. Record 3 would start at 100 and has
    // 7 of its 50 bytes, so it counts as absent.
    QVERIFY(writeFile(datPath(), records({{"Amy", "1"}, {"Bob", "2"}}) + "partial"));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QCOMPARE(file.read(2), (Record{padded("Bob"), padded("2")}));
    QCOMPARE(file.recordBuffer().name, padded("Bob"));
    // Past the end (a placeholder line, or the incomplete record): empty defaults.
    QCOMPARE(file.read(3), Record{});
    // Record numbers start at 1, so 0 names no record. The buffer must be emptied by such a read;
    // otherwise it would still show Bob from the earlier read of record 2.
    QCOMPARE(file.read(0), Record{});
    QCOMPARE(file.recordBuffer(), Record{});
}

void tst_PhoneFile::remove_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("expected");
    // Three records are 150 bytes: record 1 is bytes 0 to 49, record 2 is 50 to 99, record 3 is
    // 100 to 149. The expected lists are cut from these offsets, independently of withoutRecord().
    const QByteArray three = numberedRecords(3);
    QTest::newRow("record 2 of 3 leaves 1 and 3")
        << three << 2 << three.first(50) + three.sliced(100);
    QTest::newRow("first of 3") << three << 1 << three.sliced(50);
    QTest::newRow("last of 3") << three << 3 << three.first(100);
    QTest::newRow("only record leaves 0 bytes") << numberedRecords(1) << 1 << QByteArray();
    QTest::newRow("incomplete last record is dropped")
        << three + QByteArray(20, 'z') << 2 << three.first(50) + three.sliced(100);
}

void tst_PhoneFile::remove()
{
    QFETCH(QByteArray, old);
    QFETCH(int, k);
    QFETCH(QByteArray, expected);
    // The list is written straight to disk first, so that the load finds it and the delete starts
    // from a known count of records.
    QVERIFY(writeFile(datPath(), old));
    // Left over from an earlier failure: replaced.
    QVERIFY(writeFile(newPath(), "stale"));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    bool saidEmpty = false;
    // The callback reports that there was no record to delete. It must stay silent here, even in
    // the row where the deleted record was the only one and the list becomes empty.
    QVERIFY(file.remove(k, [&] { saidEmpty = true; }));
    QVERIFY(!saidEmpty);
    QCOMPARE(readFile(datPath()), expected);
    QVERIFY(!QFile::exists(newPath()));
    QVERIFY(!file.isOpen());
    // Applies to the row that deletes the only record: a file of 0 bytes loads as the placeholder
    // line, as a newly created one does.
    if (expected.isEmpty())
        QCOMPARE(file.load().names, QStringList{"No Names"});
}

void tst_PhoneFile::removeWithoutWholeRecordKeepsTheBytes_data()
{
    // Both contents hold zero whole records, since 46 / 50 is 0. The second one shows that stray
    // bytes are left alone when there is no record to take out.
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("46 bytes, less than one record") << QByteArray(46, 'q');
}

void tst_PhoneFile::removeWithoutWholeRecordKeepsTheBytes()
{
    QFETCH(QByteArray, old);
    QVERIFY(writeFile(datPath(), old));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    int saidEmpty = 0;
    // Having no record to delete counts as success, not failure: the result is true and the
    // callback runs exactly once. The counter, unlike a bool, would also show a second call.
    QVERIFY(file.remove(1, [&] { ++saidEmpty; }));
    QCOMPARE(saidEmpty, 1);
    QCOMPARE(readFile(datPath()), old);
    QVERIFY(!QFile::exists(newPath()));
    QVERIFY(!file.isOpen());
}

void tst_PhoneFile::removeKeepsPermissions()
{
    // A delete puts a new list in place of the old one, so the mode has to be carried over.
    // Owner-only access is narrower than what a new file usually gets, so a list left with default
    // permissions would show up in the comparison.
    QVERIFY(writeFile(datPath(), numberedRecords(2)));
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(datPath(), own));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QVERIFY(file.remove(1));
    // Owner, group and others; the bits for the user running the test repeat the owner's.
    constexpr int notUserBits = 0xF0FF;
    QCOMPARE(QFile::permissions(datPath()) & notUserBits, own);
}

void tst_PhoneFile::oneHandleAtMost()
{
    // Counts the process's real descriptors instead of asking the object. A second load must not
    // leave the first handle behind, a read reuses the open one, and a change ends with none.
    QVERIFY(writeFile(datPath(), numberedRecords(3)));
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    file.load();
    QCOMPARE(handlesTo(datPath()), 1);
    file.read(2);
    QCOMPARE(handlesTo(datPath()), 1);
    QVERIFY(file.append(QStringLiteral("A"), QStringLiteral("1")));
    QCOMPARE(handlesTo(datPath()), 0);
    file.load();
    QVERIFY(file.remove(1));
    QCOMPARE(handlesTo(datPath()), 0);
    // A change after a delete, with no load between, opens the file again by itself.
    QVERIFY(file.rewrite(1, QStringLiteral("B"), QStringLiteral("2")));
    QCOMPARE(file.load().names.first(), padded("B"));
    QCOMPARE(handlesTo(datPath()), 1);
}

void tst_PhoneFile::killedDeleteLeavesOldOrNew_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("one name") << false;
    QTest::newRow("two names, rewritten in place") << true;
}

// A crash at any point of a delete leaves the list either as it was or as it should become,
// as the next opening finds it, under every name it has.
void tst_PhoneFile::killedDeleteLeavesOldOrNew()
{
    QFETCH(bool, hardLinked);
    // 300 records are 15000 bytes; without record 150 there are 14950. The two lists differ in
    // length, so a mixture is easy to tell from both.
    const QByteArray old = numberedRecords(300);
    const QByteArray expected = withoutRecord(old, 150);
    const QString otherName = m_dir->filePath(QStringLiteral("Other.dat"));
    QVERIFY(writeFile(datPath(), old));
    if (hardLinked)
        QVERIFY(::link(QFile::encodeName(datPath()).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
    // Every name under which the list must show the same bytes. Other.dat exists only in the
    // hard-linked row.
    const auto names = [&] {
        return hardLinked ? QStringList{datPath(), otherName} : QStringList{datPath()};
    };

    // How long one delete takes here, so that the kills spread over all of it.
    using Clock = std::chrono::steady_clock;
    // The longest of five runs is taken, because a span based on an unusually quick one would put
    // the kills too early to reach the end of a delete.
    Clock::duration longest{};
    for (int i = 0; i < 5; ++i) {
        QVERIFY(writeFile(datPath(), old));
        PhoneFile file(m_dir->path(), m_files);
        file.load();
        // The clock starts after the load, as the kill timer does further down, so both measure
        // the delete alone.
        const Clock::time_point start = Clock::now();
        QVERIFY(file.remove(150));
        longest = std::max(longest, Clock::now() - start);
        for (const QString &name : names())
            QCOMPARE(readFile(name), expected);
    }
    // Twice the longest time plus 2, in microseconds: a delete of 400 us gives a span of 802 and
    // delays from 1 to 802. The early delays cut the delete short, the late ones may let it
    // finish. The added 2 keeps the span above zero when the measured time rounds down to 0.
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 2 + 2;

    // The seed is kept so that a failing trial can name it in its message.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int keptOld = 0;
    int becameNew = 0;
    constexpr int trials = 250;
    for (int trial = 0; trial < trials; ++trial) {
        // Each trial starts from the full old list and without a temporary file that the previous
        // kill may have left.
        QVERIFY(writeFile(datPath(), old));
        QFile::remove(newPath());
        const long delay = long(random.bounded(quint32(span))) + 1;
        const pid_t pid = ::fork();
        // Forks directly instead of using inChild(), because death by a signal is an expected end
        // here and not an error. The timer is armed after the load, so the delay counts from the
        // start of the delete. If the delete finishes first, the child leaves with 0; both ends
        // are accepted.
        if (pid == 0) {
            PhoneFile file(m_dir->path(), m_files);
            file.load();
            killSelfAfter(delay);
            file.remove(150);
            ::_exit(0);
        }
        QCOMPARE_GT(pid, 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        // Opens the list once, as the next start of the program would, before its bytes are
        // examined. A rewrite in place that was cut short is repaired by this load, so reading the
        // file earlier could show a half-written list.
        PhoneFile(m_dir->path(), m_files).load();
        const QByteArray now = readFile(datPath());
        if (hardLinked)
            QCOMPARE(readFile(otherName), now);
        if (now == old)
            ++keptOld;
        else if (now == expected)
            ++becameNew;
        else
            QFAIL(qPrintable(QStringLiteral("trial %1 (seed %2, %3 us): Phone.dat holds %4 bytes, "
                                            "neither the old list nor the new one")
                                 .arg(trial)
                                 .arg(seed)
                                 .arg(delay)
                                 .arg(now.size())));
        // The copy of a cut-short rewrite has been put back and removed by the load.
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.zantorin-keep-*")}),
                 QStringList());
    }
    // After all trials both names must still lead to one file. Equal bytes alone would not show
    // this, as two separate copies could hold the same list.
    if (hardLinked)
        QCOMPARE(inodeOf(datPath()), inodeOf(otherName));
    // The split between old and new depends on the speed of the machine, so it is printed and not
    // checked.
    qInfo("%d trials over %lld us: %d kept the old list, %d the new one, 0 any other", trials,
          static_cast<long long>(span), keptOld, becameNew);
}

void tst_PhoneFile::fileSizeLimitLosesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("limit");
    // Three records fill 150 bytes. A limit of 150 lets no byte of a fourth through; 170 lets 20
    // of its 50 bytes through, and 160 lets 10. In the last two cases the partial record has to be
    // taken away again for the file to equal the old one.
    QTest::newRow("append at the limit") << Operation::Append << numberedRecords(3) << 150;
    QTest::newRow("append over it part way") << Operation::Append << numberedRecords(3) << 170;
    QTest::newRow("change that adds a record") << Operation::Rewrite << numberedRecords(3) << 160;
    // 100 records are 5000 bytes and the new list would be 4950, so its writing stops at 4000
    // while the old list, already longer than the limit, must stay as it is.
    QTest::newRow("delete whose new list passes it")
        << Operation::Delete << numberedRecords(100) << 4000;
}

void tst_PhoneFile::fileSizeLimitLosesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, old);
    QFETCH(int, limit);
    // Written by the parent before the child lowers its limit; the 5000-byte list could not be
    // written under a limit of 4000.
    QVERIFY(writeFile(datPath(), old));
    const QString dir = m_dir->path();
    // 0: the failure was reported with a reason; 1: reported as success; 2: no reason given.
    const int outcome = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Going over this limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with an error instead, and PhoneFile gets the chance to
        // report it and clean up.
        const rlimit cap{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        PhoneFile file(dir, m_files);
        file.load();
        if (run(file, operation))
            return 1;
        return file.errorString().isEmpty() ? 2 : 0;
    });
    // A child that crashed gives -1 here, so it cannot pass for a reported failure.
    QCOMPARE(outcome, 0);
    QCOMPARE(readFile(datPath()), old);
    QVERIFY(!QFile::exists(newPath()));
}

void tst_PhoneFile::fullDiskLosesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("append") << Operation::Append;
    QTest::newRow("change that adds a record") << Operation::Rewrite;
    QTest::newRow("delete") << Operation::Delete;
}

void tst_PhoneFile::fullDiskLosesNothing()
{
    QFETCH(Operation, operation);
    const QString dir = m_dir->filePath(QStringLiteral("disk"));
    // A separate small file system, so that filling it affects neither the other tests nor the
    // machine's own temporary folder.
    SmallDisk disk(dir);
    if (!disk.mounted())
        QSKIP("no right to mount a small tmpfs here; the file-size limit covers short writes");
    // 81 records and 46 bytes of a broken one fill one page exactly: the next record needs a
    // page the full disk does not have.
    const QByteArray old = numberedRecords(81) + QByteArray(46, 'z');
    QCOMPARE(old.size(), 4096);
    // The list has to be there before the disk is filled, since it needs its page too.
    QVERIFY(writeFile(QDir(dir).filePath(PhoneFile::fileName()), old));
    disk.fill();

    // An added record starts at offset 4050: 46 of its bytes fit in the page and the last 4 need
    // another. A delete needs room for a new list of 80 records, 4000 bytes, beside the old one.
    // All three operations therefore run out of space.
    PhoneFile file(dir, m_files);
    QCOMPARE(file.load().recordsInFile, 81);
    QVERIFY(!run(file, operation));
    QVERIFY(!file.errorString().isEmpty());
    // Every record is kept; of the broken one behind them, which no load reads, the bytes
    // that fit may have been overwritten.
    const QByteArray now = readFile(QDir(dir).filePath(PhoneFile::fileName()));
    // The length must be back at 4096, and the first 81 * 50 = 4050 bytes are compared exactly.
    QCOMPARE(now.size(), old.size());
    QCOMPARE(now.first(81 * PhoneRecord::recordLength), old.first(81 * PhoneRecord::recordLength));
    QVERIFY(!QFile::exists(QDir(dir).filePath(PhoneFile::tempFileName())));
    QCOMPARE(file.load().recordsInFile, 81);
}

void tst_PhoneFile::unopenableFile()
{
    // A folder in the way can be neither opened as the list nor replaced by it.
    QVERIFY(QDir(m_dir->path()).mkdir(PhoneFile::fileName()));
    // The load gives the placeholder lines together with an error, so a caller can still show a
    // list. Each later call then has to fail by its result or return an empty record, and the
    // folder must still be there at the end.
    PhoneFile file(m_dir->path(), m_files);
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, QStringList{"No Names"});
    QCOMPARE(listing.numbers, QStringList{"No Numbers"});
    QVERIFY(!listing.error.isEmpty());
    QVERIFY(!file.isOpen());
    QVERIFY(!file.append(QStringLiteral("A"), QStringLiteral("1")));
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!file.remove(1));
    QCOMPARE(file.read(1), Record{});
    QVERIFY(QFileInfo(datPath()).isDir());
}

void tst_PhoneFile::readOnlyFolderStillLists_data()
{
    QTest::addColumn<ReadOnly>("readOnly");
    QTest::addColumn<bool>("fileWritable");
    QTest::newRow("read-only mount") << ReadOnly::Mount << false;
    // The file is the user's to write: Add and Change go into it, only Delete needs the
    // folder for its new list.
    QTest::newRow("read-only folder, the file writable") << ReadOnly::Folder << true;
    QTest::newRow("read-only folder and file") << ReadOnly::FolderAndFile << false;
}

void tst_PhoneFile::readOnlyFolderStillLists()
{
    QFETCH(ReadOnly, readOnly);
    QFETCH(bool, fileWritable);
    const QString dir = m_dir->filePath(QStringLiteral("readonly"));
    const QString list = QDir(dir).filePath(PhoneFile::fileName());
    const QByteArray old = numberedRecords(2);
    // Set in the mount row alone, so a null pointer also tells the clean-up below that permissions
    // were changed.
    std::unique_ptr<SmallDisk> disk;
    if (readOnly == ReadOnly::Mount) {
        disk = std::make_unique<SmallDisk>(dir);
        if (!disk->mounted())
            QSKIP("no right to mount a read-only folder here; the permission rows stand for it");
        QVERIFY(writeFile(list, old));
        QVERIFY(disk->makeReadOnly());
    } else {
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root; the read-only mount stands for them");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(writeFile(list, old));
        if (readOnly == ReadOnly::FolderAndFile)
            QVERIFY(QFile::setPermissions(list, QFile::ReadOwner));
        // Read and search rights let the list be found and opened, but no name can be created,
        // renamed or removed in the folder. This comes after the list is written, which needs the
        // right it takes away.
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Without the write right on the folder, QTemporaryDir could not delete its contents. A guard
    // does this even when a check fails, as a failed QVERIFY returns at once. It is declared after
    // disk and so runs while that pointer is still valid.
    const auto restore = qScopeGuard([&] {
        if (!disk) {
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
        }
    });

    PhoneFile file(dir, m_files);
    // A list that may not be written is no error when loading: it must be shown and its records
    // must be readable.
    const PhoneFile::Listing listing = file.load();
    QVERIFY(listing.error.isEmpty());
    QCOMPARE(listing.names, (QStringList{padded("Name 1"), padded("Name 2")}));
    QCOMPARE(file.read(2).number, padded("555-0002"));
    QByteArray expected = old;
    // In the row with a writable file the two additions succeed and the list grows from 100 to 150
    // and then 200 bytes; the delete fails there. In the other rows all three fail. run() makes
    // Rewrite add a record too, so both additions put the same 50 bytes at the end.
    for (const Operation operation : {Operation::Append, Operation::Rewrite, Operation::Delete}) {
        file.load();
        const bool written = run(file, operation);
        QCOMPARE(written, fileWritable && operation != Operation::Delete);
        // The error text must be empty after a success and filled after a failure, so a caller can
        // go by it for the latest change.
        QCOMPARE(file.errorString().isEmpty(), written);
        if (written)
            expected += PhoneRecord::encode(QStringLiteral("New Name"), QStringLiteral("555-9999"));
    }
    QCOMPARE(readFile(list), expected);
    // Hidden entries are listed as well, so a temporary file left under any name would be seen.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{PhoneFile::fileName()});
}

// Record numbers are 16-bit: the list shows the first 32767 records, takes no further one,
// and a delete keeps those past the limit.
void tst_PhoneFile::moreRecordsThanTheListHolds()
{
    // 32767 + 3 = 32770 records in the file: recordsInFile reports them all, while the lists stop
    // after "Name 32767".
    const int inFile = PhoneRecord::maxRecords + 3;
    const QByteArray old = numberedRecords(inFile);
    QVERIFY(writeFile(datPath(), old));
    PhoneFile file(m_dir->path(), m_files);
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.recordsInFile, inFile);
    QCOMPARE(listing.names.size(), PhoneRecord::maxRecords);
    QCOMPARE(listing.names.last(), padded(QStringLiteral("Name %1").arg(PhoneRecord::maxRecords)));
    QVERIFY(file.isFull());
    QVERIFY(!file.append(QStringLiteral("One more"), QStringLiteral("1")));
    QCOMPARE(readFile(datPath()), old);

    // Deleting record 1 moves everything up by 50 bytes. The comparison covers all 32769 records
    // that remain, including those the list never showed, so a copy that stopped at the limit
    // would be noticed.
    file.load();
    QVERIFY(file.remove(1));
    QCOMPARE(readFile(datPath()), withoutRecord(old, 1));
}

void tst_PhoneFile::plantedTemporaryNameTakesNothing_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::newRow("link to a victim file") << Planted::LinkToVictim;
    QTest::newRow("link that leads nowhere") << Planted::DanglingLink;
    QTest::newRow("FIFO") << Planted::Fifo;
    QTest::newRow("directory") << Planted::Directory;
    QTest::newRow("leftover of an earlier failure") << Planted::LeftoverFile;
}

// Whatever waits under "Phone.new" receives no byte and changes neither the outcome nor any
// file it leads to; what can be taken away is, and what cannot stays as it was.
void tst_PhoneFile::plantedTemporaryNameTakesNothing()
{
    QFETCH(Planted, planted);
    const QByteArray old = numberedRecords(3);
    QVERIFY(writeFile(datPath(), old));
    // Mode 0640 for the list and 0600 for the victim below differ, so the checks can tell whether
    // the list's mode was carried to the new list or set through a planted link.
    QVERIFY(
        QFile::setPermissions(datPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString victim = QDir(elsewhere).filePath(QStringLiteral("victim"));
    // Its folder exists but the file does not. Writing through the dangling link could therefore
    // succeed in creating it, and that is what the check for it at the end looks for.
    const QString nowhere = QDir(elsewhere).filePath(QStringLiteral("nowhere"));
    const QByteArray victimBytes = "a file of someone's own\n";
    QVERIFY(writeFile(victim, victimBytes));
    QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray planted_ = QFile::encodeName(newPath());
    switch (planted) {
    case Planted::LinkToVictim:
        QCOMPARE(::symlink(QFile::encodeName(victim).constData(), planted_.constData()), 0);
        break;
    case Planted::DanglingLink:
        QCOMPARE(::symlink(QFile::encodeName(nowhere).constData(), planted_.constData()), 0);
        break;
    case Planted::Fifo:
        // Opening a FIFO for writing normally waits until somebody reads it, and no one does here.
        // A delete that simply opened the planted name would hang the test.
        QCOMPARE(::mkfifo(planted_.constData(), 0666), 0);
        break;
    case Planted::Directory:
        // A directory cannot be unlinked like a file, so it stays, and the delete has to succeed
        // without the use of this name.
        QVERIFY(QDir().mkdir(newPath()));
        break;
    case Planted::LeftoverFile:
        QVERIFY(writeFile(newPath(), "stale"));
        break;
    }

    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QVERIFY2(file.remove(2), qPrintable(file.errorString()));

    QCOMPARE(readFile(datPath()), withoutRecord(old, 2));
    struct stat list = {};
    // lstat looks at the name itself and not at what it leads to, so a list that had been replaced
    // by the planted link or FIFO would be noticed.
    QCOMPARE(::lstat(QFile::encodeName(datPath()).constData(), &list), 0);
    QVERIFY(S_ISREG(list.st_mode));
    QCOMPARE(int(list.st_mode & 07777), 0640);
    QCOMPARE(readFile(victim), victimBytes);
    QCOMPARE(modeOf(victim), 0600);
    QVERIFY(!QFileInfo::exists(nowhere));
    // Names sort by character code, so the capital P comes before "elsewhere". QDir::System adds
    // FIFOs and broken links to the listing, which would otherwise go unseen. The planted
    // directory is the one entry that remains.
    const QStringList expected =
        planted == Planted::Directory
            ? QStringList{PhoneFile::fileName(), PhoneFile::tempFileName(),
                          QStringLiteral("elsewhere")}
            : QStringList{PhoneFile::fileName(), QStringLiteral("elsewhere")};
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
}

// As in a shared folder (mode 1777) where another user has planted a link to a file of the
// list's user; the sticky folder keeps the link where it is.
void tst_PhoneFile::plantedByAnotherUserInSharedFolder()
{
    // Switching to two different user ids takes root's rights.
    if (::geteuid() != 0)
        QSKIP("only root can act as two other users; the rows above plant as this user");
    constexpr uid_t listUser = 65534;
    constexpr uid_t otherUser = 65533;
    // Made directly in the system's temporary folder and not inside m_dir, because QTemporaryDir
    // creates its folders for their owner alone and the other users could not pass through. The
    // mode is opened up right after.
    QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/zantorin-shared-XXXXXX"));
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString dir = shared.path();
    const QString home = QDir(dir).filePath(QStringLiteral("home"));
    const QString victim = QDir(home).filePath(QStringLiteral("secret"));
    const QString list = QDir(dir).filePath(PhoneFile::fileName());
    const QString temporary = QDir(dir).filePath(PhoneFile::tempFileName());
    const QByteArray old = numberedRecords(3);
    const QByteArray victimBytes = "the user's own file\n";
    // Runs work in a child under another user id and returns its exit code. Groups and group id
    // are dropped before the user id, since the process has no right to change them afterwards. 90
    // means that the switch failed.
    const auto as = [](uid_t uid, const std::function<int()> &work) {
        return inChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)
                return 90;
            return work();
        });
    };

    // The list's user creates everything, so the files belong to that user and not to root. Code
    // 80 means the folder cannot be reached, for example through a closed parent folder, and leads
    // to a skip; 1 means a step failed and the remaining ones were not tried.
    const int prepared = as(listUser, [&] {
        if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
            return 80;
        return QDir().mkdir(home) &&
                       QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner) &&
                       writeFile(victim, victimBytes) &&
                       QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner) &&
                       writeFile(list, old)
                   ? 0
                   : 1;
    });
    if (prepared == 80)
        QSKIP("the temporary folder is out of other users' reach here");
    QCOMPARE(prepared, 0);
    // Making a link needs no access to its target, so the other user can point at a file inside
    // the closed home folder.
    QCOMPARE(as(otherUser,
                [&] {
                    return ::symlink(QFile::encodeName(victim).constData(),
                                     QFile::encodeName(temporary).constData());
                }),
             0);
    // The delete works on the real file system, as the list's user. It has to succeed although the
    // planted name cannot be taken away by that user.
    QCOMPARE(as(listUser,
                [&] {
                    PosixFileSystem files;
                    PhoneFile file(dir, files);
                    file.load();
                    return file.remove(2) ? 0 : 1;
                }),
             0);

    // The parent is still root and can read all files. The list must be a regular file of its
    // first owner, and the link must still be in place, unfollowed.
    QCOMPARE(readFile(victim), victimBytes);
    QCOMPARE(modeOf(victim), 0600);
    QCOMPARE(readFile(list), withoutRecord(old, 2));
    QVERIFY(!QFileInfo(list).isSymLink());
    QCOMPARE(QFileInfo(list).ownerId(), listUser);
    QCOMPARE(QFileInfo(temporary).symLinkTarget(), victim);
    QCOMPARE(
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
        (QStringList{PhoneFile::fileName(), PhoneFile::tempFileName(), QStringLiteral("home")}));
}

void tst_PhoneFile::linkedListStaysLinked_data()
{
    QTest::addColumn<bool>("symbolic");
    QTest::newRow("symbolic link to a list kept elsewhere") << true;
    QTest::newRow("hard link from another folder") << false;
}

// A list the user keeps elsewhere and links into place: every change reaches it, and every
// name shows the same list.
void tst_PhoneFile::linkedListStaysLinked()
{
    QFETCH(bool, symbolic);
    const QString kept = m_dir->filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(kept));
    const QString real = QDir(kept).filePath(QStringLiteral("Phone-real.dat"));
    QVERIFY(writeFile(real, records({{"Amy", "1"}, {"Bob", "2"}, {"Cleo", "3"}})));
    const QByteArray from = QFile::encodeName(real);
    const QByteArray to = QFile::encodeName(datPath());
    QCOMPARE(symbolic ? ::symlink(from.constData(), to.constData())
                      : ::link(from.constData(), to.constData()),
             0);
    // Taken before any change, so that the hard-linked row can show the same file was kept through
    // all three.
    const quint64 inode = inodeOf(real);

    // Amy, Bob, Cleo becomes Amy, Bob, Cleo, Dora by the append; record 1 turns into "Amy
    // Changed"; deleting record 2 takes Bob out. Amy Changed, Cleo and Dora are left, and both
    // names must show them.
    PhoneFile file(m_dir->path(), m_files);
    file.load();
    QVERIFY(file.append(QStringLiteral("Dora"), QStringLiteral("4")));
    file.load();
    QVERIFY(file.rewrite(1, QStringLiteral("Amy Changed"), QStringLiteral("11")));
    file.load();
    QVERIFY2(file.remove(2), qPrintable(file.errorString()));

    const QByteArray expected = records({{"Amy Changed", "11"}, {"Cleo", "3"}, {"Dora", "4"}});
    QCOMPARE(readFile(datPath()), expected);
    QCOMPARE(readFile(real), expected);
    QCOMPARE(QFileInfo(datPath()).isSymLink(), symbolic);
    // With a symbolic link, the link itself has to survive with its target. With a hard link, the
    // second name has to keep leading to the same file, which the unchanged inode shows.
    if (symbolic)
        QCOMPARE(QFileInfo(datPath()).symLinkTarget(), real);
    else
        QCOMPARE(inodeOf(real), inode);
    // Both folders are checked for leftovers, as a temporary file could lie beside the link or
    // beside the real list.
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             (QStringList{PhoneFile::fileName(), QStringLiteral("kept")}));
    QCOMPARE(
        QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Phone-real.dat")});
}

void tst_PhoneFile::failedRewriteInPlacePutsOldBack_data()
{
    // 2000 records are 100000 bytes: two chunks to copy, two to rewrite.
    QTest::addColumn<int>("writesBefore");
    QTest::newRow("while the copy is written") << 0;
    QTest::newRow("at the copy's second chunk") << 1;
    QTest::newRow("at the first chunk rewritten in place") << 2;
    QTest::newRow("at the last chunk rewritten in place") << 3;
}

// A disk that fills up part way through rewriting a list with two names leaves the old list
// under both, and no copy behind.
void tst_PhoneFile::failedRewriteInPlacePutsOldBack()
{
    QFETCH(int, writesBefore);
    const QByteArray old = numberedRecords(2000);
    const QString otherName = m_dir->filePath(QStringLiteral("Other.dat"));
    QVERIFY(writeFile(datPath(), old));
    QCOMPARE(
        ::link(QFile::encodeName(datPath()).constData(), QFile::encodeName(otherName).constData()),
        0);

    PhoneFile file(m_dir->path(), m_files);
    file.load();
    // The counter runs on over the rows, so the check needs the difference. The failure is armed
    // after the load, so that it strikes in the delete.
    const int failuresBefore = m_files.failures();
    m_files.failWriteAfter(writesBefore);
    QVERIFY(!file.remove(1));
    // Switches the planned failure off, since the following rows use the same object.
    m_files.failWriteAfter(-1);
    // Shows that the planned failure really struck, and once. The reason reported must be that
    // first one, a full disk, and not an outcome of the clean-up that followed.
    QCOMPARE(m_files.failures(), failuresBefore + 1);
    QCOMPARE(file.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));

    QCOMPARE(readFile(datPath()), old);
    QCOMPARE(readFile(otherName), old);
    // Putting the old list back must also keep both names on one file; replacing Phone.dat with
    // the copy would separate them.
    QCOMPARE(inodeOf(datPath()), inodeOf(otherName));
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             (QStringList{QStringLiteral("Other.dat"), PhoneFile::fileName()}));
}

// A list far larger than the memory a run may take is copied in bounded chunks; when the copy
// cannot be finished (here a file-size limit), the delete fails with its reason and loses
// nothing.
void tst_PhoneFile::deleteOfListLargerThanMemory()
{
    // 6 GiB are 6442450944 bytes: 128849018 whole records and 44 bytes left over. Apart from the
    // three real records the file is a hole that reads as zeros and takes almost no disk space.
    constexpr qint64 size = 6LL * 1024 * 1024 * 1024;
    const QByteArray head = numberedRecords(3);
    {
        // The inner block closes the file, and so flushes the head to disk, before the child opens
        // it.
        QFile list(datPath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        QCOMPARE(list.write(head), head.size());
        if (!list.resize(size))
            QSKIP("this file system holds no sparse file of 6 GiB");
    }
    const QString dir = m_dir->path();
    // 0: failed with a reason; 1: reported success; 2: failed without a reason.
    const int outcome = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 16 MiB for any file the child writes: enough for many chunks of the new list, but far
        // less than its 6 GiB, so the delete has to stop part way.
        const rlimit written{rlim_t(16) << 20, rlim_t(16) << 20};
        ::setrlimit(RLIMIT_FSIZE, &written);
        // Address Sanitizer reserves a huge range of addresses for itself, so a limit on address
        // space would stop the process for reasons that have nothing to do with the list.
        if (!addressSanitizer) {
            // Half a gigabyte more than the process maps already.
            rlimit space{};
            ::getrlimit(RLIMIT_AS, &space);
            QFile status(QStringLiteral("/proc/self/status"));
            status.open(QIODevice::ReadOnly);
            for (const QByteArray &line : status.readAll().split('\n')) {
                // The line reads like "VmSize:  204800 kB". Dropping the 7 characters of the label
                // and taking the first word gives 204800, shifted by 10 is 209715200 bytes, and
                // 512 MiB more make 746586112. Reading the hard limit beforehand leaves that one
                // unchanged.
                if (line.startsWith("VmSize:"))
                    space.rlim_cur =
                        (line.mid(7).trimmed().split(' ').first().toULongLong() << 10) +
                        (rlim_t(512) << 20);
            }
            ::setrlimit(RLIMIT_AS, &space);
        }
        PhoneFile file(dir, m_files);
        // 3 marks a load that miscounted, and keeps the delete from running on a wrong basis. The
        // integer division drops the 44 bytes at the end.
        if (file.load().recordsInFile != size / PhoneRecord::recordLength)
            return 3;
        if (file.remove(1))
            return 1;
        return file.errorString().isEmpty() ? 2 : 0;
    });
    // A child that ran out of memory and died gives -1 or a code of its own, not 0.
    QCOMPARE(outcome, 0);
    QCOMPARE(QFileInfo(datPath()).size(), size);
    QFile list(datPath());
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Reads the three real records back and no more, since the test itself should not load 6 GiB.
    // Together with the unchanged size this shows that the old list was left in place.
    QCOMPARE(list.read(head.size()), head);
    QVERIFY(!QFile::exists(newPath()));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_PhoneFile)
#include "tst_phonefile.moc"
