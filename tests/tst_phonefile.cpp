/*
 * The phone list file on real files in a temporary folder: loading, the
 * partial last record, append, rewrite, read and delete, the single handle,
 * a delete killed part way, and writes that fail on a full disk, over a
 * file-size limit or in a folder that cannot be written.
 */
#include "dialer/PhoneFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using PhoneRecord::Record;

namespace {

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
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += PhoneRecord::encode(QStringLiteral("Name %1").arg(i),
                                     QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0')));
    return bytes;
}

QByteArray withoutRecord(QByteArray bytes, int k)
{
    return bytes.remove(qsizetype(k - 1) * PhoneRecord::recordLength, PhoneRecord::recordLength);
}

QString padded(const QString &text)
{
    return text.leftJustified(PhoneRecord::fieldLength, u' ', true);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// How many descriptors of this process are open on path.
int handlesTo(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++count;
    }
    return count;
}

// Runs body in a child process and returns its exit code, or -1 when it did not exit.
template <typename Body> int inChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A small tmpfs of its own, so that a full disk can be made; needs the right to mount.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &path)
        : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                            "size=64k,mode=0755") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Writes a filler file until the disk takes no further byte.
    void fill()
    {
        QFile filler(QDir(m_path).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }

private:
    QString m_path;
    bool m_mounted = false;
};

enum class Operation { Append, Rewrite, Delete };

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
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class tst_PhoneFile : public QObject
{
    Q_OBJECT

private slots:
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
    void removeFromEmptyFileRewritesItEmpty();
    void removeKeepsPermissions();
    void oneHandleAtMost();
    void killedDeleteLeavesOldOrNew();
    void fileSizeLimitLosesNothing_data();
    void fileSizeLimitLosesNothing();
    void fullDiskLosesNothing_data();
    void fullDiskLosesNothing();
    void unopenableFile();
    void readOnlyFolderStillLists();
    void moreRecordsThanTheListHolds();

private:
    QString datPath() const { return m_dir->filePath(PhoneFile::fileName()); }
    QString newPath() const { return m_dir->filePath(PhoneFile::tempFileName()); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_PhoneFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_PhoneFile::missingFileIsCreatedEmpty()
{
    PhoneFile file(m_dir->path());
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
    QVERIFY(writeFile(datPath(), records({{"Zed", "3"}, {"Amy", "1"}, {"Bob", "555-1234"}})));
    PhoneFile file(m_dir->path());
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, (QStringList{padded("Zed"), padded("Amy"), padded("Bob")}));
    QCOMPARE(listing.numbers, (QStringList{padded("3"), padded("1"), padded("555-1234")}));
    QCOMPARE(file.recordCount(), 3);
}

void tst_PhoneFile::partialLastRecordIsOverwrittenByAppend()
{
    const QByteArray two = numberedRecords(2);
    QVERIFY(writeFile(datPath(), two + QByteArray(20, 'z')));
    PhoneFile file(m_dir->path());
    QCOMPARE(file.load().names.size(), 2);
    QCOMPARE(file.recordCount(), 2);

    QVERIFY(file.append(QStringLiteral("Third"), QStringLiteral("333")));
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
    PhoneFile file(m_dir->path());
    file.load();
    QVERIFY(file.append(name, number));
    QCOMPARE(readFile(datPath()), stored);
    QCOMPARE(file.load().names, QStringList{listedName});
}

void tst_PhoneFile::rewriteReplacesInPlace()
{
    const QByteArray old = numberedRecords(3);
    QVERIFY(writeFile(datPath(), old));
    PhoneFile file(m_dir->path());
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
    PhoneFile file(m_dir->path());
    file.load();
    // The placeholder line is line 0, so a change writes record 1.
    QVERIFY(file.rewrite(1, QStringLiteral("First"), QStringLiteral("1")));
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.names, QStringList{padded("First")});
    QCOMPARE(listing.recordsInFile, 1);
}

void tst_PhoneFile::readFillsTheBuffer()
{
    QVERIFY(writeFile(datPath(), records({{"Amy", "1"}, {"Bob", "2"}}) + "partial"));
    PhoneFile file(m_dir->path());
    file.load();
    QCOMPARE(file.read(2), (Record{padded("Bob"), padded("2")}));
    QCOMPARE(file.recordBuffer().name, padded("Bob"));
    // Past the end (a placeholder line, or the incomplete record): empty defaults.
    QCOMPARE(file.read(3), Record{});
    QCOMPARE(file.read(0), Record{});
    QCOMPARE(file.recordBuffer(), Record{});
}

void tst_PhoneFile::remove_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("expected");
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
    QVERIFY(writeFile(datPath(), old));
    // Left over from an earlier failure: replaced.
    QVERIFY(writeFile(newPath(), "stale"));
    PhoneFile file(m_dir->path());
    file.load();
    bool saidEmpty = false;
    QVERIFY(file.remove(k, [&] { saidEmpty = true; }));
    QVERIFY(!saidEmpty);
    QCOMPARE(readFile(datPath()), expected);
    QVERIFY(!QFile::exists(newPath()));
    QVERIFY(!file.isOpen());
    if (expected.isEmpty())
        QCOMPARE(file.load().names, QStringList{"No Names"});
}

void tst_PhoneFile::removeFromEmptyFileRewritesItEmpty()
{
    QVERIFY(writeFile(datPath(), "short"));
    PhoneFile file(m_dir->path());
    file.load();
    int saidEmpty = 0;
    QVERIFY(file.remove(1, [&] { ++saidEmpty; }));
    QCOMPARE(saidEmpty, 1);
    QCOMPARE(QFileInfo(datPath()).size(), 0);
    QVERIFY(!QFile::exists(newPath()));
}

void tst_PhoneFile::removeKeepsPermissions()
{
    QVERIFY(writeFile(datPath(), numberedRecords(2)));
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(datPath(), own));
    PhoneFile file(m_dir->path());
    file.load();
    QVERIFY(file.remove(1));
    // Owner, group and others; the bits for the user running the test repeat the owner's.
    constexpr int notUserBits = 0xF0FF;
    QCOMPARE(QFile::permissions(datPath()) & notUserBits, own);
}

void tst_PhoneFile::oneHandleAtMost()
{
    QVERIFY(writeFile(datPath(), numberedRecords(3)));
    PhoneFile file(m_dir->path());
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

// A crash at any point of a delete leaves the list either as it was or as it should become.
void tst_PhoneFile::killedDeleteLeavesOldOrNew()
{
    const QByteArray old = numberedRecords(300);
    const QByteArray expected = withoutRecord(old, 150);

    // How long one delete takes here, so that the kills spread over all of it.
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    for (int i = 0; i < 5; ++i) {
        QVERIFY(writeFile(datPath(), old));
        PhoneFile file(m_dir->path());
        file.load();
        const Clock::time_point start = Clock::now();
        QVERIFY(file.remove(150));
        longest = std::max(longest, Clock::now() - start);
        QCOMPARE(readFile(datPath()), expected);
    }
    const auto span =
        std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 2 + 2;

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int keptOld = 0;
    int becameNew = 0;
    constexpr int trials = 250;
    for (int trial = 0; trial < trials; ++trial) {
        QVERIFY(writeFile(datPath(), old));
        QFile::remove(newPath());
        const long delay = long(random.bounded(quint32(span))) + 1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGALRM, SIG_DFL);
            PhoneFile file(m_dir->path());
            file.load();
            itimerval timer{};
            timer.it_value.tv_sec = delay / 1000000;
            timer.it_value.tv_usec = delay % 1000000;
            ::setitimer(ITIMER_REAL, &timer, nullptr);
            file.remove(150);
            ::_exit(0);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        const QByteArray now = readFile(datPath());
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
    }
    qInfo("%d trials over %lld us: %d kept the old list, %d the new one", trials,
          static_cast<long long>(span), keptOld, becameNew);
}

void tst_PhoneFile::fileSizeLimitLosesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("limit");
    QTest::newRow("append at the limit") << Operation::Append << numberedRecords(3) << 150;
    QTest::newRow("append over it part way") << Operation::Append << numberedRecords(3) << 170;
    QTest::newRow("change that adds a record") << Operation::Rewrite << numberedRecords(3) << 160;
    QTest::newRow("delete whose new list passes it")
        << Operation::Delete << numberedRecords(100) << 4000;
}

void tst_PhoneFile::fileSizeLimitLosesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, old);
    QFETCH(int, limit);
    QVERIFY(writeFile(datPath(), old));
    const QString dir = m_dir->path();
    // 0: the failure was reported with a reason; 1: reported as success; 2: no reason given.
    const int outcome = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        PhoneFile file(dir);
        file.load();
        if (run(file, operation))
            return 1;
        return file.errorString().isEmpty() ? 2 : 0;
    });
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
    SmallDisk disk(dir);
    if (!disk.mounted())
        QSKIP("no right to mount a small tmpfs here; the file-size limit covers short writes");
    // 81 records and 46 bytes of a broken one fill one page exactly: the next record needs a
    // page the full disk does not have.
    const QByteArray old = numberedRecords(81) + QByteArray(46, 'z');
    QCOMPARE(old.size(), 4096);
    QVERIFY(writeFile(QDir(dir).filePath(PhoneFile::fileName()), old));
    disk.fill();

    PhoneFile file(dir);
    QCOMPARE(file.load().recordsInFile, 81);
    QVERIFY(!run(file, operation));
    QVERIFY(!file.errorString().isEmpty());
    // Every record is kept; of the broken one behind them, which no load reads, the bytes
    // that fit may have been overwritten.
    const QByteArray now = readFile(QDir(dir).filePath(PhoneFile::fileName()));
    QCOMPARE(now.size(), old.size());
    QCOMPARE(now.first(81 * PhoneRecord::recordLength), old.first(81 * PhoneRecord::recordLength));
    QVERIFY(!QFile::exists(QDir(dir).filePath(PhoneFile::tempFileName())));
    QCOMPARE(file.load().recordsInFile, 81);
}

void tst_PhoneFile::unopenableFile()
{
    // A folder in the way can be neither opened as the list nor replaced by it.
    QVERIFY(QDir(m_dir->path()).mkdir(PhoneFile::fileName()));
    PhoneFile file(m_dir->path());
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

void tst_PhoneFile::readOnlyFolderStillLists()
{
    const QString dir = m_dir->filePath(QStringLiteral("readonly"));
    const QByteArray old = numberedRecords(2);
    std::unique_ptr<SmallDisk> disk;
    if (::geteuid() == 0) {
        // Permissions do not stop root; a read-only mount does.
        disk = std::make_unique<SmallDisk>(dir);
        if (!disk->mounted())
            QSKIP("running as root without the right to mount a read-only folder");
        QVERIFY(writeFile(QDir(dir).filePath(PhoneFile::fileName()), old));
        QVERIFY(disk->makeReadOnly());
    } else {
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(writeFile(QDir(dir).filePath(PhoneFile::fileName()), old));
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    }

    PhoneFile file(dir);
    const PhoneFile::Listing listing = file.load();
    QVERIFY(listing.error.isEmpty());
    QCOMPARE(listing.names, (QStringList{padded("Name 1"), padded("Name 2")}));
    QCOMPARE(file.read(2).number, padded("555-0002"));
    for (const Operation operation : {Operation::Append, Operation::Rewrite, Operation::Delete}) {
        file.load();
        QVERIFY(!run(file, operation));
        QVERIFY(!file.errorString().isEmpty());
    }
    QCOMPARE(readFile(QDir(dir).filePath(PhoneFile::fileName())), old);
    if (!disk)
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Record numbers are 16-bit: the list shows the first 32767 records, takes no further one,
// and a delete keeps those past the limit.
void tst_PhoneFile::moreRecordsThanTheListHolds()
{
    const int inFile = PhoneRecord::maxRecords + 3;
    const QByteArray old = numberedRecords(inFile);
    QVERIFY(writeFile(datPath(), old));
    PhoneFile file(m_dir->path());
    const PhoneFile::Listing listing = file.load();
    QCOMPARE(listing.recordsInFile, inFile);
    QCOMPARE(listing.names.size(), PhoneRecord::maxRecords);
    QCOMPARE(listing.names.last(), padded(QStringLiteral("Name %1").arg(PhoneRecord::maxRecords)));
    QVERIFY(file.isFull());
    QVERIFY(!file.append(QStringLiteral("One more"), QStringLiteral("1")));
    QCOMPARE(readFile(datPath()), old);

    file.load();
    QVERIFY(file.remove(1));
    QCOMPARE(readFile(datPath()), withoutRecord(old, 1));
}

QTEST_GUILESS_MAIN(tst_PhoneFile)
#include "tst_phonefile.moc"
