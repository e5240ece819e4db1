/*
 * The INI settings store on real files in a temporary directory: what the
 * main window saves on its way out must come back unchanged at the next
 * start, whatever the spelling of the names and whatever a hand edit left in
 * the file.
 */
#include "platform/files/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serves as folder name and as file name: a save under it lands in Zantorin/Zantorin.ini below the
// base directory. iniPath() and putFile() spell the same name out as literals, so a change here
// has to be made there too.
const QString app = QStringLiteral("Zantorin");
// Some tests read this section as "StartUp" on purpose, to cover look-up without regard to case;
// the difference in spelling is not a slip.
const QString section = QStringLiteral("Startup");

// Restores an environment variable when the test leaves, even on failure.
class EnvironmentGuard
{
public:
    // Whether the variable was set is recorded apart from its value, so that an empty variable and
    // an unset one can each be put back as they were. The name is held as a bare pointer and must
    // outlive the guard; a string literal does.
    explicit EnvironmentGuard(const char *name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    {}
    // A variable that was unset is removed again rather than left empty, since the two states are
    // different to a program that asks whether the variable is set.
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_value;
};

// Runs work in a child process, whose exit code is what work returns; a watchdog ends a
// child that hangs.
pid_t startChild(const std::function<int()> &work)
{
    // The child works on its own copy of the test's memory, so a failed check in it would not
    // reach the parent's test result. Work therefore reports through its return value, of which
    // the exit status carries the low 8 bits: 0 to 255.
    const pid_t pid = fork();
    if (pid == 0) {
        // SIGALRM ends the process by default, so a child stuck on a lock or a FIFO dies after 60
        // seconds and the parent sees a killed child instead of waiting for ever.
        alarm(60);
        // _exit() skips destructors, exit handlers and the flushing of stdio buffers. With a plain
        // return the child would carry on as a second test run, and with exit() it could print
        // output a second time that was buffered before the fork.
        _exit(work());
    }
    return pid;
}

// The child's wait status, -1 when there is none.
int waitFor(pid_t pid)
{
    int status = 0;
    // A failed fork gives pid -1, and waitpid(-1) would wait for whichever child ends next. The
    // check comes first so that such a failure does not collect the status of another child.
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

int inChild(const std::function<int()> &work)
{
    return waitFor(startChild(work));
}

// Turns a raw wait status into text for a failure message. A child ended by the watchdog reads
// "child killed by signal 14" on Linux, one that returned 1 reads "child exited with 1", and the
// -1 of waitFor() falls through to the last line.
QString describe(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("child killed by signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status))
        return QStringLiteral("child exited with %1").arg(WEXITSTATUS(status));
    return QStringLiteral("child status %1").arg(status);
}

bool exitedWith(int status, int code)
{
    // The exit code means something only after a normal exit. A child killed by SIGKILL has the
    // wait status 9 on Linux, whose exit code part is 0, so without the first test it would pass
    // for a success.
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

} // namespace

// Qt Test runs each private slot as a test, apart from init(), which it calls before every test
// and every data row, and the slots ending in _data, which supply the rows for the test of the
// same name. The helpers under the plain private label are not run by themselves. Each test acts
// on the store through m_store, or through further stores on the same directory, and then compares
// the answers with the bytes on disk.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void fileLayout();
    void escapesInFile_data();
    void escapesInFile();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void writeKeepsSpellingInFile();
    void existingDirectoryInOtherCaseReused();
    void missingGivesDefault_data();
    void missingGivesDefault();
    void handEditedValues_data();
    void handEditedValues();
    void handEditsSurviveWrite_data();
    void handEditsSurviveWrite();
    void readSeesLaterWrites();
    void rejectedNames_data();
    void rejectedNames();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void defaultBaseDirectory_data();
    void defaultBaseDirectory();

    void otherBytesSurviveWrite_data();
    void otherBytesSurviveWrite();
    void readManyReadsEachKey();
    void notAPlainFileLeftAlone_data();
    void notAPlainFileLeftAlone();
    void sizeBound();
    void twoWritersLoseNothing();
    void leftoversOfKilledSavesCleared();
    void fileSizeLimitFailsWrite();
    void linkToSettingsFileStaysLink();
    void writeManyIsTheWritesInOrder_data();
    void writeManyIsTheWritesInOrder();
    void lockLeftBehindDelaysNothing_data();
    void lockLeftBehindDelaysNothing();

private:
    // The spelling is fixed, so this path fits just the tests that let the store create
    // Zantorin/Zantorin.ini or that put it there themselves. Tests on other spellings build their
    // own paths.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Zantorin/Zantorin.ini")); }
    // Replaces the whole file, as a hand edit would, and creates the folder when needed. A failed
    // check inside leaves this helper but not the calling test, which runs on although it is
    // already marked as failed.
    void putFile(const QByteArray &contents);
    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // needs to tell them apart has to check for existence itself.
    QByteArray fileContents() const;

    // Deletes its directory with everything in it when destroyed, which happens at the latest when
    // the next row's init() assigns a new one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<IniSettingsStore> m_store;
};

void tst_SettingsStore::init()
{
    // The new directory is made before the old one is deleted. Deleting needs write permission, so
    // a test that takes permissions away must give them back before it ends.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    // Building the store must not create anything: rejectedNames() checks that the directory is
    // still empty after a refused write and a read.
    m_store = std::make_unique<IniSettingsStore>(m_dir->path());
}

void tst_SettingsStore::putFile(const QByteArray &contents)
{
    // mkpath() also succeeds when the folder is already there, so this helper can be called before
    // or after the store's own first save.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Zantorin")));
    QFile file(iniPath());
    // WriteOnly without Append cuts an existing file to zero length, so no tail of longer earlier
    // contents stays behind. The file is closed when the helper returns, and from then on the
    // store sees the bytes.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray tst_SettingsStore::fileContents() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each value would be damaged by a writer that put it into the file as it is: blanks are trimmed
// from unquoted text, a line feed would split the entry, and quotes or backslashes would be taken
// as syntax when read back.
void tst_SettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("three leading blanks") << QStringLiteral("   Alarm not set");
    QTest::newRow("trailing blanks") << QStringLiteral("7:30 PM   ");
    QTest::newRow("blanks only") << QStringLiteral("   ");
    // QCOMPARE takes a null and an empty string as equal, so this row asks for no text, not for
    // the null state to be kept.
    QTest::newRow("empty") << QString();
    QTest::newRow("double quotes inside") << QStringLiteral(R"(say "hello")");
    QTest::newRow("double quotes at both ends") << QStringLiteral(R"("quoted")");
    QTest::newRow("lone double quote") << QStringLiteral("\"");
    // The last character matters here: unless the final backslash is doubled in the file, it would
    // escape the closing quote and the value would run on.
    QTest::newRow("backslashes") << QStringLiteral(R"(C:\dir\ and \\server\)");
    // These are backslashes followed by ordinary characters. They must come back as typed, not as
    // a line feed, the letter A and a quote.
    QTest::newRow("backslash that looks like an escape") << QStringLiteral(R"(\n \x41 \")");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b; c # d = e");
    QTest::newRow("comment and section look-alikes") << QStringLiteral("; [Startup]");
    QTest::newRow("line feed") << QStringLiteral("first\nsecond");
    QTest::newRow("CR LF") << QStringLiteral("first\r\nsecond\r\n");
    QTest::newRow("tab and control characters")
        << (QStringLiteral("a\tb") + QChar(1) + QChar(0x1f) + QChar(0x7f));
    QTest::newRow("NUL") << (QStringLiteral("before") + QChar(0) + QStringLiteral("after"));
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße, Ωμέγα, 日本, \U0001F600");
    QTest::newRow("phone number") << QStringLiteral("1-800-555-0199");
    // UTF-8 has no form for half of a surrogate pair, so a plain conversion would lose it. Such a
    // unit is written as an escape, as the rows of escapesInFile() show.
    QTest::newRow("unpaired high surrogate")
        << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"));
    QTest::newRow("unpaired low surrogate at the end") << (QStringLiteral("a") + QChar(0xdfff));
    // A low unit before a high one forms no pair. Both have to be kept singly and in this order,
    // not joined or swapped.
    QTest::newRow("surrogates in the wrong order") << (QString(QChar(0xde00)) + QChar(0xd83d));
    // The text looks like the escape for a surrogate but is twelve plain characters and a blank.
    // Doubling its backslashes on writing keeps the reader from decoding it.
    QTest::newRow("escape look-alike") << QStringLiteral(R"(\uD800 \u0041)");
}

void tst_SettingsStore::roundTrip()
{
    QFETCH(QString, value);

    // Neighbours on both sides show that one write disturbs no other line.
    QVERIFY(m_store->write(app, section, QStringLiteral("Before"), QStringLiteral(" b ")));
    // The first write gives the key its place between the two neighbours. The last write then
    // replaces a line in the middle of the file instead of adding one at the end.
    QVERIFY(m_store->write(app, section, QStringLiteral("LastAlarm"), QStringLiteral("old")));
    QVERIFY(m_store->write(app, section, QStringLiteral("After"), QStringLiteral("\"a\"")));
    QVERIFY(m_store->write(app, section, QStringLiteral("LastAlarm"), value));

    // A second store has seen none of the writes, so what it returns must come from the file and
    // not from something the first one remembers.
    const IniSettingsStore freshStore(m_dir->path());
    // The default differs from every row's value, the empty one included, so a key that was lost
    // cannot pass for one that was read.
    QCOMPARE(freshStore.read(app, section, QStringLiteral("LastAlarm"), QStringLiteral("default")),
             value);
    QCOMPARE(freshStore.read(app, section, QStringLiteral("Before"), {}), QStringLiteral(" b "));
    QCOMPARE(freshStore.read(app, section, QStringLiteral("After"), {}), QStringLiteral("\"a\""));
}

void tst_SettingsStore::fileLayout()
{
    QVERIFY(m_store->write(app, section, QStringLiteral("LastAlarm"),
                           QStringLiteral("   Alarm not set")));
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")));
    // An empty value is still an entry: the file gets Lastnum="" and a later read finds the key
    // instead of falling back to its default.
    QVERIFY(m_store->write(app, section, QStringLiteral("Lastnum"), QString()));

    // A fresh file has LF line ends, no byte order mark and the keys in the order they were
    // written. Numbers and empty values are quoted like other text.
    QCOMPARE(fileContents(), QByteArray("[Startup]\n"
                                        "LastAlarm=\"   Alarm not set\"\n"
                                        "LastOpt=\"1\"\n"
                                        "Lastnum=\"\"\n"));
    QCOMPARE(m_store->filePath(app), iniPath());
}

// The second column is the exact line expected in the file. Raw string literals show the
// backslashes as they stand on disk.
void tst_SettingsStore::escapesInFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("double quote") << QStringLiteral("a\"b") << QByteArray(R"(Key="a\"b")");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QByteArray(R"(Key="a\\b")");
    QTest::newRow("line breaks and tab")
        << QStringLiteral("\r\n\t") << QByteArray(R"(Key="\r\n\t")");
    // Control characters without a short escape become \x and two upper-case hex digits: 0, 0x1b
    // and 0x7f give \x00\x1B\x7F. The last one is included although it lies above the printable
    // characters.
    QTest::newRow("other control characters")
        << (QString(QChar(0)) + QChar(0x1b) + QChar(0x7f)) << QByteArray(R"(Key="\x00\x1B\x7F")");
    QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é") << QByteArray("Key=\"\xc3\xa9\"");
    QTest::newRow("unpaired surrogate")
        << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"))
        << QByteArray(R"(Key="a\uD800b")");
}

// The form a hand editor sees; it is the documented file format, not an accident.
void tst_SettingsStore::escapesInFile()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);

    QVERIFY(m_store->write(app, section, QStringLiteral("Key"), value));
    QCOMPARE(fileContents(), "[Startup]\n" + line + '\n');
}

// The first three columns are the names of the first write, the last three those of the read and
// of the second write. Each row changes the case of one part or of all three, so a failing row
// tells which look-up is at fault.
void tst_SettingsStore::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("writeApp");
    QTest::addColumn<QString>("writeSection");
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("readApp");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readKey");

    // The start-up read of LastOpt names its section "StartUp"; the writes name it "Startup".
    QTest::newRow("StartUp reads Startup") << "Zantorin"
                                           << "Startup"
                                           << "LastOpt"
                                           << "Zantorin"
                                           << "StartUp"
                                           << "LastOpt";
    QTest::newRow("key in other case") << "Zantorin"
                                       << "Startup"
                                       << "Lastnum"
                                       << "Zantorin"
                                       << "Startup"
                                       << "LASTNUM";
    // The application name is also a folder and a file name, so on a case-sensitive file system
    // this look-up has to search the directory entries and cannot just open the path.
    QTest::newRow("application in other case") << "Zantorin"
                                               << "Startup"
                                               << "LastAlarm"
                                               << "zantorin"
                                               << "Startup"
                                               << "LastAlarm";
    QTest::newRow("all three in other case") << "ZANTORIN"
                                             << "STARTUP"
                                             << "LASTOPT"
                                             << "zantorin"
                                             << "startup"
                                             << "lastopt";
}

void tst_SettingsStore::namesIgnoreCase()
{
    QFETCH(QString, writeApp);
    QFETCH(QString, writeSection);
    QFETCH(QString, writeKey);
    QFETCH(QString, readApp);
    QFETCH(QString, readSection);
    QFETCH(QString, readKey);

    QVERIFY(m_store->write(writeApp, writeSection, writeKey, QStringLiteral("4")));
    QCOMPARE(m_store->read(readApp, readSection, readKey, QStringLiteral("1")),
             QStringLiteral("4"));

    // A write under the other spelling replaces the value instead of adding a second one.
    QVERIFY(m_store->write(readApp, readSection, readKey, QStringLiteral("5")));
    // A second entry would show up here: the first of two equal keys wins on reading, so the
    // original spelling would still give 4.
    QCOMPARE(m_store->read(writeApp, writeSection, writeKey, QStringLiteral("1")),
             QStringLiteral("5"));
    // Exactly one folder may exist, spelled as in the first write. A zantorin beside Zantorin
    // would mean that the second write had started a new set of settings.
    const QStringList entries =
        QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    QCOMPARE(entries, QStringList{writeApp});
    // For the row with all three names changed this is ZANTORIN/ZANTORIN.ini, and asking for
    // zantorin must lead to that existing file instead of a path made up from the name given.
    const QString file = QDir(m_dir->filePath(writeApp)).filePath(writeApp + ".ini");
    QCOMPARE(m_store->filePath(readApp), file);
}

void tst_SettingsStore::writeKeepsSpellingInFile()
{
    // Section and key both differ in case from the names used below, so a writer that rewrote
    // either of them in the caller's spelling would change the bytes compared at the end.
    putFile("[StartUp]\nlastOPT=\"3\"\n");

    QVERIFY(m_store->write(app, QStringLiteral("STARTUP"), QStringLiteral("LastOpt"),
                           QStringLiteral("2")));
    QVERIFY(m_store->write(app, QStringLiteral("startup"), QStringLiteral("LastAlarm"),
                           QStringLiteral("x")));

    // The existing section and key keep their spelling; the new key takes the caller's.
    QCOMPARE(fileContents(), QByteArray("[StartUp]\nlastOPT=\"2\"\nLastAlarm=\"x\"\n"));
}

void tst_SettingsStore::existingDirectoryInOtherCaseReused()
{
    // Folder, file name and extension each have a spelling of their own, so the folder and the
    // file inside it have to be found separately.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("zANTORIN")));
    QFile file(m_dir->filePath(QStringLiteral("zANTORIN/zantorin.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[startup]\nLastnum=555\n");
    // The QFile object lives until the end of the test, so without this close the text could still
    // sit in its buffer when the store reads.
    file.close();

    QCOMPARE(m_store->read(app, section, QStringLiteral("Lastnum"), {}), QStringLiteral("555"));
    QVERIFY(m_store->write(app, section, QStringLiteral("Lastnum"), QStringLiteral("556")));

    // The store could read its own save back from a newly made Zantorin folder, so the right value
    // alone proves nothing. This check and the next one rule out a second folder and a second
    // file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("zANTORIN")});
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("zANTORIN"))).entryList(QDir::Files),
             QStringList{QStringLiteral("zantorin.INI")});
    QCOMPARE(m_store->read(app, section, QStringLiteral("Lastnum"), {}), QStringLiteral("556"));
}

// The optional keeps two cases apart that a plain byte array would blur: no file at all, and a
// file of zero bytes.
void tst_SettingsStore::missingGivesDefault_data()
{
    QTest::addColumn<std::optional<QByteArray>>("contents");
    QTest::addColumn<QString>("defaultValue");

    // The default has leading blanks and must be handed back untouched, without the trimming that
    // applies to unquoted text in the file.
    QTest::newRow("no file") << std::optional<QByteArray>() << QStringLiteral("   Alarm not set");
    QTest::newRow("empty file") << std::optional<QByteArray>("") << QStringLiteral("1");
    QTest::newRow("no such section")
        << std::optional<QByteArray>("[Other]\nLastOpt=\"4\"\n") << QStringLiteral("1");
    QTest::newRow("no such key") << std::optional<QByteArray>("[Startup]\nLastnum=\"4\"\n")
                                 << QStringLiteral("1");
    // A section ends at the next header, so a key of the right name under [Other] does not count,
    // even though [Startup] itself is present and empty.
    QTest::newRow("key after the section ended")
        << std::optional<QByteArray>("[Startup]\n[Other]\nLastOpt=\"4\"\n") << QStringLiteral("1");
    QTest::newRow("key before any section")
        << std::optional<QByteArray>("LastOpt=\"4\"\n[Startup]\n") << QStringLiteral("1");
    QTest::newRow("key only in a comment")
        << std::optional<QByteArray>("[Startup]\n;LastOpt=\"4\"\n# LastOpt=4\n")
        << QStringLiteral("1");
    QTest::newRow("key name is only a prefix")
        << std::optional<QByteArray>("[Startup]\nLastOptX=\"4\"\n") << QString();
}

void tst_SettingsStore::missingGivesDefault()
{
    QFETCH(std::optional<QByteArray>, contents);
    QFETCH(QString, defaultValue);

    if (contents)
        putFile(*contents);
    QCOMPARE(m_store->read(app, QStringLiteral("StartUp"), QStringLiteral("LastOpt"), defaultValue),
             defaultValue);
    // Reading leaves no trace behind.
    QCOMPARE(QFile::exists(iniPath()), contents.has_value());
}

// The rules for reading a file typed by hand. Unquoted text is trimmed and taken literally; quoted
// text keeps its blanks and has its escapes decoded; whatever is not a complete, known escape
// stays as it was typed.
void tst_SettingsStore::handEditedValues_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unquoted") << QByteArray("[Startup]\nLastOpt=4\n") << QStringLiteral("4");
    QTest::newRow("unquoted, blanks trimmed")
        << QByteArray("[Startup]\n  LastOpt  =   7:30 PM  \n") << QStringLiteral("7:30 PM");
    // Outside quotes a backslash is an ordinary character, so the value ends in a backslash and
    // the letter n, and a path can be typed without doubling.
    QTest::newRow("unquoted backslash taken as is")
        << QByteArray("[Startup]\nLastOpt=C:\\dir\\n\n") << QStringLiteral("C:\\dir\\n");
    QTest::newRow("unquoted empty") << QByteArray("[Startup]\nLastOpt=\n") << QString();
    QTest::newRow("quoted with blanks around the quotes")
        << QByteArray("[Startup]\nLastOpt =  \"  4  \"  \n") << QStringLiteral("  4  ");
    QTest::newRow("comment after the quoted value")
        << QByteArray("[Startup]\nLastOpt=\"4\" ; four\n") << QStringLiteral("4");
    // With no closing quote the value loses its trailing blank, like unquoted text: "4 followed by
    // a blank reads as 4.
    QTest::newRow("unclosed quote runs to the end of the line")
        << QByteArray("[Startup]\nLastOpt=\"4 \n") << QStringLiteral("4");
    // Neither \d nor \q is an escape, so backslash and letter are both kept and the path survives
    // although it was typed inside quotes.
    QTest::newRow("unknown escape kept")
        << QByteArray("[Startup]\nLastOpt=\"C:\\dir\\q\"\n") << QStringLiteral("C:\\dir\\q");
    QTest::newRow("hex escape in lower case")
        << QByteArray("[Startup]\nLastOpt=\"\\x41\\x7a\"\n") << QStringLiteral("Az");
    // The hex escape needs two digits. With one digit it stays text, so the result is the three
    // characters \x4.
    QTest::newRow("short hex escape kept")
        << QByteArray("[Startup]\nLastOpt=\"\\x4\"\n") << QStringLiteral("\\x4");
    QTest::newRow("second equals sign belongs to the value")
        << QByteArray("[Startup]\nLastOpt=a=b\n") << QStringLiteral("a=b");
    QTest::newRow("section header with blanks and comment")
        << QByteArray("  [ Startup ]  ; saved at exit\nLastOpt=4\n") << QStringLiteral("4");
    QTest::newRow("CR LF line ends")
        << QByteArray("[Startup]\r\nLastOpt=4\r\n") << QStringLiteral("4");
    // Unless the three bytes of the mark are skipped, the first line does not start with a bracket
    // and the section is missed. The last line also has no line end and must still be read.
    QTest::newRow("UTF-8 byte order mark")
        << QByteArray("\xef\xbb\xbf[Startup]\nLastOpt=4") << QStringLiteral("4");
    QTest::newRow("first of two keys")
        << QByteArray("[Startup]\nLastOpt=4\nLastOpt=5\n") << QStringLiteral("4");
    // The search does not stop at the end of the first [Startup]. It passes over the 9 in [Other]
    // and goes on in the later part, whose header differs in case.
    QTest::newRow("section split in two")
        << QByteArray("[Startup]\nA=1\n[Other]\nLastOpt=9\n[startup]\nLastOpt=3\n")
        << QStringLiteral("3");
    QTest::newRow("UTF-8 text") << QByteArray("[Startup]\nLastOpt=\xc3\xa9t\xc3\xa9\n")
                                << QStringLiteral("été");
    // If a lone CR did not end a line, the whole file would be one long comment, because it starts
    // with a semicolon.
    QTest::newRow("CR-only line ends")
        << QByteArray("; kept\r[Startup]\rA=1\rLastOpt=4\r") << QStringLiteral("4");
    QTest::newRow("stray CR before the line end")
        << QByteArray("[Startup]\nLastOpt=4\r\r\n") << QStringLiteral("4");
    // Two escapes in a row, high unit then low unit, join to one character: D83D and DE00 give
    // U+1F600.
    QTest::newRow("escaped surrogate pair")
        << QByteArray("[Startup]\nLastOpt=\"\\uD83D\\uDE00\"") << QStringLiteral("\U0001F600");
    QTest::newRow("\\u of no surrogate is text")
        << QByteArray("[Startup]\nLastOpt=\"\\u0041\\uD80\"") << QStringLiteral(R"(\u0041\uD80)");
}

void tst_SettingsStore::handEditedValues()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

    putFile(contents);
    QCOMPARE(m_store->read(app, QStringLiteral("StartUp"), QStringLiteral("LastOpt"), "default"),
             expected);
}

void tst_SettingsStore::handEditsSurviveWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The blanks around the equals sign, the comments, the blank line and the line without any
    // meaning are there to be kept by a writer that might be tempted to rebuild the file from
    // parsed values.
    const QByteArray before = "; Zantorin settings\n"
                              "[Startup]\n"
                              "LastOpt = 4\n"
                              "# the alarm as shown\n"
                              "LastAlarm=\"  7:30 PM\"\n"
                              "\n"
                              "[Other]\n"
                              "Foo = bar\n"
                              "a line that means nothing\n";
    // Three kinds of change are expected. LastOpt gets a new value but keeps its blanks around the
    // equals sign, Lastnum goes after the last key of its section and before the blank line, and
    // the new section comes at the end after a blank line.
    const QByteArray after = "; Zantorin settings\n"
                             "[Startup]\n"
                             "LastOpt = \"2\"\n"
                             "# the alarm as shown\n"
                             "LastAlarm=\"  7:30 PM\"\n"
                             "Lastnum=\"555\"\n"
                             "\n"
                             "[Other]\n"
                             "Foo = bar\n"
                             "a line that means nothing\n"
                             "\n"
                             "[New]\n"
                             "Key=\"v\"\n";
    QTest::newRow("LF") << before << after;
    // QByteArray::replace() changes the array it is called on. The copies keep the LF versions
    // intact for the last row.
    QByteArray crlfBefore = before;
    QByteArray crlfAfter = after;
    QTest::newRow("CR LF and byte order mark") << "\xef\xbb\xbf" + crlfBefore.replace("\n", "\r\n")
                                               << "\xef\xbb\xbf" + crlfAfter.replace("\n", "\r\n");
    // The last line lacks its line end, yet the result is the same as in the first row: the writer
    // has to finish that line before it adds the new section, or the two would run together.
    QTest::newRow("no line end at the end") << before.chopped(1) << after;
}

void tst_SettingsStore::handEditsSurviveWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    putFile(before);
    // The three writes take the three paths in turn: replace a value, add a key to an existing
    // section, add a section. Each works on the file left by the one before.
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("2")));
    QVERIFY(m_store->write(app, section, QStringLiteral("Lastnum"), QStringLiteral("555")));
    QVERIFY(m_store->write(app, QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")));
    QCOMPARE(fileContents(), after);
}

void tst_SettingsStore::readSeesLaterWrites()
{
    // Two runs of the program, each with its own store, share one file.
    IniSettingsStore otherRun(m_dir->path());
    // This read comes first so that a store which remembered the missing file, or the default,
    // would give the wrong answer further down.
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")),
             QStringLiteral("1"));
    QVERIFY(otherRun.write(app, section, QStringLiteral("LastOpt"), QStringLiteral("3")));
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")),
             QStringLiteral("3"));

    // This change goes around both stores, so it is seen only if the read looks at the file itself
    // and not at a note left by another store.
    putFile("[Startup]\nLastOpt=5\n");
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")),
             QStringLiteral("5"));
}

// Names have no quoting, so what the file format or the file system could not hold unchanged has
// to be refused. The application becomes a path, the section stands between brackets and the key
// stands before an equals sign.
void tst_SettingsStore::rejectedNames_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("sectionName");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty application") << QString() << section << "Key";
    QTest::newRow("application .") << "." << section << "Key";
    QTest::newRow("application ..") << ".." << section << "Key";
    // As a path this would lead out of the base directory, to a Zantorin folder beside it; the
    // test looks for that folder by name.
    QTest::newRow("application with slash") << "../Zantorin" << section << "Key";
    QTest::newRow("application with backslash") << "Zan\\torin" << section << "Key";
    // System calls take a name up to its first NUL, so this one would end up as plain Zantorin and
    // touch the settings of another application.
    QTest::newRow("application with NUL") << QString(app + QChar(0) + "x") << section << "Key";
    QTest::newRow("empty section") << app << QString() << "Key";
    QTest::newRow("section with bracket") << app << "Start]up"
                                          << "Key";
    QTest::newRow("section with line feed") << app << "Start\nup"
                                            << "Key";
    QTest::newRow("empty key") << app << section << QString();
    QTest::newRow("key with equals sign") << app << section << "Last=Opt";
    QTest::newRow("key with line feed") << app << section << "Last\nOpt";
    // Written to the file, this line would be read back as a comment and the key would be lost at
    // once.
    QTest::newRow("key starting a comment") << app << section << ";LastOpt";
    // Blanks around a key are trimmed on reading, so this name would come back as LastOpt and
    // could clash with the real key of that name.
    QTest::newRow("key with blank at the end") << app << section << "LastOpt ";
    QTest::newRow("key with unpaired surrogate")
        << app << section << (QStringLiteral("Last") + QChar(0xd800));
}

void tst_SettingsStore::rejectedNames()
{
    QFETCH(QString, application);
    QFETCH(QString, sectionName);
    QFETCH(QString, key);

    // Refusal has two faces: the write reports false, while the read quietly gives the default,
    // just as for a key that is missing.
    QVERIFY(!m_store->write(application, sectionName, key, QStringLiteral("value")));
    QCOMPARE(m_store->read(application, sectionName, key, QStringLiteral("default")),
             QStringLiteral("default"));
    // Nothing was created, neither here nor beside the base directory.
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/../Zantorin")));
}

namespace {
// Ways to make a save fail while a good settings file is already in place: no new file can be
// created in the folder, the old contents cannot be read, or the name leaves no space for a longer
// one.
enum class Obstacle { ReadOnlyDirectory, UnreadableFile, NameTooLongForTemporaryFile };
}

void tst_SettingsStore::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<Obstacle>("obstacle");

    QTest::newRow("read-only directory") << Obstacle::ReadOnlyDirectory;
    // A save has to read the old lines to keep them. Write permission alone is therefore not
    // enough, and the file must not be replaced by one that holds just the new key.
    QTest::newRow("unreadable file") << Obstacle::UnreadableFile;
    // Holds even for root: the save file's temporary name would exceed NAME_MAX.
    QTest::newRow("no room for a temporary name") << Obstacle::NameTooLongForTemporaryFile;
}

void tst_SettingsStore::failedWriteKeepsOldFile()
{
    QFETCH(Obstacle, obstacle);

    const QString application = obstacle == Obstacle::NameTooLongForTemporaryFile
                                    ? QString(251, u'z') // with ".ini" exactly 255 characters
                                    : app;
    const QDir directory(m_dir->filePath(application));
    const QString path = directory.filePath(application + QStringLiteral(".ini"));
    const QByteArray old = "; kept\n[Startup]\nLastOpt=\"4\"\n";
    // The long name does not hinder this step: 251 characters plus the 4 of ".ini" come to exactly
    // 255, so folder and file can be created, and only a name that is longer still will fail.
    QVERIFY(QDir(m_dir->path()).mkpath(application));
    {
        // The block closes the file, so that its bytes are on disk before the permissions are
        // changed.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }

    QFile file(path);
    switch (obstacle) {
    case Obstacle::ReadOnlyDirectory:
        // Without write permission no entry can be added, renamed or removed in the folder. Read
        // and search permission stay, so the old file can still be opened.
        QVERIFY(QFile::setPermissions(directory.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadUser | QFile::ExeUser));
        break;
    case Obstacle::UnreadableFile:
        QVERIFY(file.setPermissions(QFile::WriteOwner | QFile::WriteUser));
        break;
    case Obstacle::NameTooLongForTemporaryFile:
        break;
    }
    // Runs twice on the normal path, once before the final checks and once through the guard,
    // which does no harm. The guard is declared after the folder and file objects it refers to and
    // so is destroyed before them.
    const auto restorePermissions = [&] {
        QFile::setPermissions(directory.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadUser |
                                                    QFile::WriteUser | QFile::ExeUser);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                            QFile::WriteUser);
    };
    // Also on failure and skip, or the temporary directory could not be removed.
    const auto restoreOnExit = qScopeGuard(restorePermissions);
    // Root may create files whatever the mode bits say, so the write would succeed and the test
    // would fail for the wrong reason. A trial file shows whether the obstacle holds for this
    // user.
    if (obstacle == Obstacle::ReadOnlyDirectory) {
        QFile probe(directory.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("File permissions do not bind this user (root?)");
    }
    // When this open fails, as it should, the object stays closed and can be opened for the
    // comparison further down.
    if (obstacle == Obstacle::UnreadableFile && file.open(QIODevice::ReadOnly))
        QSKIP("File permissions do not bind this user (root?)");

    QVERIFY(!m_store->write(application, section, QStringLiteral("LastOpt"), QStringLiteral("2")));
    // The old file has to be readable again before its contents can be compared.
    restorePermissions();

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Hidden entries are listed too, so a temporary file left by the failed save is noticed even
    // if its name starts with a dot.
    QCOMPARE(directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{application + QStringLiteral(".ini")});
}

void tst_SettingsStore::defaultBaseDirectory_data()
{
    QTest::addColumn<std::optional<QByteArray>>("xdgConfigHome");
    QTest::addColumn<QString>("expected");

    // The XDG base directory rules name ~/.config as the fallback and have a relative path in the
    // variable ignored, which is why "conf" leads here and not to a folder below the current
    // directory.
    const QString fallback = QDir::homePath() + QStringLiteral("/.config");
    QTest::newRow("absolute") << std::optional<QByteArray>("/srv/conf")
                              << QStringLiteral("/srv/conf");
    QTest::newRow("absolute with trailing slash")
        << std::optional<QByteArray>("/srv/conf/") << QStringLiteral("/srv/conf");
    QTest::newRow("relative is ignored") << std::optional<QByteArray>("conf") << fallback;
    QTest::newRow("empty is ignored") << std::optional<QByteArray>("") << fallback;
    QTest::newRow("unset") << std::optional<QByteArray>() << fallback;
}

void tst_SettingsStore::defaultBaseDirectory()
{
    QFETCH(std::optional<QByteArray>, xdgConfigHome);
    QFETCH(QString, expected);

    // The guard is set up before the variable is touched, so a failed comparison cannot leak a
    // changed configuration directory into the tests that follow.
    const EnvironmentGuard guard("XDG_CONFIG_HOME");
    if (xdgConfigHome)
        qputenv("XDG_CONFIG_HOME", *xdgConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // Only the path text is compared; the test does not create /srv/conf or need it to exist.
    QCOMPARE(IniSettingsStore::defaultBaseDirectory(), expected);
}

void tst_SettingsStore::otherBytesSurviveWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // A lone 0xe9 is no valid UTF-8. A writer that decoded the whole file to text and encoded it
    // again would turn it into a replacement character, even in lines it had no reason to touch.
    QTest::newRow("Latin-1 in a comment and another key")
        << QByteArray("; caf\xe9 au lait\n[Startup]\nName=Ren\xe9\nLastOpt=1\n")
        << QByteArray("; caf\xe9 au lait\n[Startup]\nName=Ren\xe9\nLastOpt=\"2\"\n");
    // The NUL is added as a single char because the constructor that takes a string literal stops
    // at the first NUL.
    QTest::newRow("NUL and bytes that are no UTF-8")
        << QByteArray("\xff\xfe junk") + '\0' + QByteArray("\n[Startup]\nLastOpt=1\n")
        << QByteArray("\xff\xfe junk") + '\0' + QByteArray("\n[Startup]\nLastOpt=\"2\"\n");
    QTest::newRow("stray CR in a file with LF")
        << QByteArray("[Startup]\nA=x\r\r\nLastOpt=1\nB=y\n")
        << QByteArray("[Startup]\nA=x\r\r\nLastOpt=\"2\"\nB=y\n");
    // The new line ends in a plain LF: the extra CR belongs to the line of A and is not copied as
    // if it were part of the file's line end.
    QTest::newRow("stray CR, key added")
        << QByteArray("[Startup]\nA=x\r\r\n") << QByteArray("[Startup]\nA=x\r\r\nLastOpt=\"2\"\n");
    // The file has no LF at all, so the added line has to end in CR as well to fit in with the
    // others.
    QTest::newRow("CR-only line ends, key added")
        << QByteArray("; caf\xe9\r[Startup]\rA=1\r")
        << QByteArray("; caf\xe9\r[Startup]\rA=1\rLastOpt=\"2\"\r");
    QTest::newRow("CR-only line ends, key changed")
        << QByteArray("[Startup]\rLastOpt=1\rA=1\r")
        << QByteArray("[Startup]\rLastOpt=\"2\"\rA=1\r");
    // The changed line keeps its own CR LF although its neighbours use LF, so the line end is
    // taken line by line and not made uniform.
    QTest::newRow("mixed line ends")
        << QByteArray("[Other]\r\nX=1\n[Startup]\r\nLastOpt=1\r\nA=1\n")
        << QByteArray("[Other]\r\nX=1\n[Startup]\r\nLastOpt=\"2\"\r\nA=1\n");
    QTest::newRow("no line end after the last line")
        << QByteArray("[Startup]\nLastOpt=1\nA=1") << QByteArray("[Startup]\nLastOpt=\"2\"\nA=1");
    // Replacing a value does not add the missing line end; adding a line after it would, as
    // handEditsSurviveWrite() shows.
    QTest::newRow("the key is the last line, without line end")
        << QByteArray("[Startup]\nLastOpt=1") << QByteArray("[Startup]\nLastOpt=\"2\"");
}

// What a hand editor typed and what the write does not touch comes back byte for byte.
void tst_SettingsStore::otherBytesSurviveWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    putFile(before);
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("2")));
    QCOMPARE(fileContents(), after);
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("2"));
}

void tst_SettingsStore::readManyReadsEachKey()
{
    putFile("[StartUp]\nLastOpt=4\n[Other]\nLastOpt=7\n");
    // Each key carries its own section and default, and the answers come in the order asked. The
    // first two have the same key name in different sections, so mixing up sections would swap 4
    // and 7. The last name is not allowed and gives its default without spoiling the others.
    const QList<SettingsKey> keys{{QStringLiteral("startup"), QStringLiteral("LastOpt"), "1"},
                                  {QStringLiteral("Other"), QStringLiteral("LASTOPT"), "1"},
                                  {section, QStringLiteral("Lastnum"), "none"},
                                  {QStringLiteral("Bad]"), QStringLiteral("LastOpt"), "bad"}};
    QCOMPARE(m_store->readMany(app, keys), (QStringList{"4", "7", "none", "bad"}));
    // An application name that is refused gives every key its own default, so the list still has
    // one answer for each key.
    QCOMPARE(m_store->readMany(QStringLiteral(".."), keys), (QStringList{"1", "1", "none", "bad"}));
}

namespace {
// Things that can stand at the path of the settings file without being a plain file of bearable
// size.
enum class Oddity { Fifo, LinkToDevZero, Directory, DanglingLink, TooLarge };
}

void tst_SettingsStore::notAPlainFileLeftAlone_data()
{
    QTest::addColumn<Oddity>("oddity");

    QTest::newRow("FIFO") << Oddity::Fifo;
    QTest::newRow("link to /dev/zero") << Oddity::LinkToDevZero;
    QTest::newRow("directory") << Oddity::Directory;
    QTest::newRow("link that leads nowhere") << Oddity::DanglingLink;
    QTest::newRow("file over 1 MiB") << Oddity::TooLarge;
}

// Reading must neither wait for a writer nor read without end; and what is there stays.
void tst_SettingsStore::notAPlainFileLeftAlone()
{
    QFETCH(Oddity, oddity);

    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Zantorin")));
    const QByteArray path = QFile::encodeName(iniPath());
    // The key stands at the very start and the file is 22 bytes over 1 MiB. A reader that merely
    // stopped at the bound would find the 4, whereas the test expects the default: too large a
    // file is refused as a whole.
    const QByteArray large = "[Startup]\nLastOpt=4\n;" + QByteArray(1024 * 1024, 'x') + '\n';
    switch (oddity) {
    case Oddity::Fifo:
        // Opening a FIFO for reading normally blocks until somebody opens it for writing, which
        // here would never happen.
        QCOMPARE(mkfifo(path.constData(), 0644), 0);
        break;
    case Oddity::LinkToDevZero:
        // The device delivers zero bytes without end, so reading until the end of the file would
        // not finish.
        QCOMPARE(symlink("/dev/zero", path.constData()), 0);
        break;
    case Oddity::Directory:
        QVERIFY(QDir().mkdir(iniPath()));
        break;
    case Oddity::DanglingLink:
        // The target is relative to the folder of the link. A write that followed the link would
        // create nowhere.ini there, which the listing at the end would show.
        QCOMPARE(symlink("nowhere.ini", path.constData()), 0);
        break;
    case Oddity::TooLarge:
        putFile(large);
        break;
    }
    struct stat before = {};
    // lstat() describes the link itself. stat() would follow it, and would fail on the one that
    // leads nowhere.
    QCOMPARE(lstat(path.constData(), &before), 0);

    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")),
             QStringLiteral("1"));
    QVERIFY(!m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("2")));

    struct stat after = {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    // The same inode number shows that the entry was not swapped for a new file under the old
    // name.
    QCOMPARE(after.st_ino, before.st_ino);
    if (oddity == Oddity::LinkToDevZero)
        QCOMPARE(QFileInfo(iniPath()).symLinkTarget(), QStringLiteral("/dev/zero"));
    if (oddity == Oddity::TooLarge)
        QCOMPARE(fileContents(), large);
    // QDir::System is needed for the listing to contain FIFOs and broken links; without it those
    // rows would find an empty folder.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("Zantorin")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Zantorin.ini")});
}

void tst_SettingsStore::sizeBound()
{
    const QByteArray head = "[Startup]\nLastOpt=\"4\"\n;";
    // The head takes 23 bytes and the line feed one, so 1048552 filler bytes bring the file to
    // exactly 1048576, the largest size still accepted.
    const QByteArray full = head + QByteArray(1024 * 1024 - head.size() - 1, 'x') + '\n';
    QCOMPARE(full.size(), 1024 * 1024);
    putFile(full);

    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("4"));
    // One digit replaces another, so the file keeps its size and stays on the bound, where both
    // reading and writing must work.
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("5")));
    const QByteArray written = fileContents();
    QCOMPARE(written.size(), full.size());
    // A file the next start would not read is not written.
    QVERIFY(!m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("55")));
    QCOMPARE(fileContents(), written);
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("5"));
}

// Two runs of the program saving at the same time: every write that reports success stays.
void tst_SettingsStore::twoWritersLoseNothing()
{
    // Enough saves on each side for the two children to overlap many times; together they leave
    // 400 keys.
    constexpr int writesEach = 200;
    const QString base = m_dir->path();
    const auto writer = [&](const QString &prefix) {
        // Each child makes its own store after the fork, like two separate runs of the program, so
        // nothing but the file system can keep their saves apart.
        return startChild([=] {
            IniSettingsStore store(base);
            for (int i = 0; i < writesEach; ++i) {
                // The keys of the two writers differ, A0 to A199 and B0 to B199, so neither
                // overwrites the other on purpose. A key goes missing if one child reads the file,
                // the other saves, and the first then saves its outdated copy.
                if (!store.write(app, section, prefix + QString::number(i), prefix))
                    return 1;
            }
            return 0;
        });
    };
    const pid_t first = writer(QStringLiteral("A"));
    const pid_t second = writer(QStringLiteral("B"));
    // Both children are waited for before anything is checked, because a failed check leaves the
    // test at once and would otherwise abandon a child still writing to the directory.
    const int firstStatus = waitFor(first);
    const int secondStatus = waitFor(second);
    QVERIFY2(exitedWith(firstStatus, 0), qPrintable(describe(firstStatus)));
    QVERIFY2(exitedWith(secondStatus, 0), qPrintable(describe(secondStatus)));

    QList<SettingsKey> keys;
    QStringList expected;
    for (const QString &prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int i = 0; i < writesEach; ++i) {
            // The default marks a missing key: the comparison then shows "lost" at its position
            // instead of the writer's letter.
            keys.append({section, prefix + QString::number(i), QStringLiteral("lost")});
            expected.append(prefix);
        }
    }
    QCOMPARE(m_store->readMany(app, keys), expected);
    QCOMPARE(
        QDir(m_dir->filePath(QStringLiteral("Zantorin"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Zantorin.ini")});
}

// A kill during a save leaves its temporary file; the next write clears it, and no file a
// person named, however much it looks like one, not even over ten saves.
void tst_SettingsStore::leftoversOfKilledSavesCleared()
{
    putFile("[Startup]\nLastOpt=\"4\"\n");
    const QDir directory(m_dir->filePath(QStringLiteral("Zantorin")));
    // Listed in the order QDir::Name gives, capitals before small letters, since the list is
    // compared as it stands. Six characters after the file name are not enough to count as a
    // leftover, and a file with the zantorin-tmp- mark that belongs to Other.ini is not this
    // save's to remove.
    const QStringList kept{
        QStringLiteral("Other.ini.aB3dE9"),    QStringLiteral("Other.ini.zantorin-tmp-aB3dE9"),
        QStringLiteral("Zantorin.ini"),        QStringLiteral("Zantorin.ini.2024v1"),
        QStringLiteral("Zantorin.ini.240105"), QStringLiteral("Zantorin.ini.Backup"),
        QStringLiteral("Zantorin.ini.Hr9T5u"), QStringLiteral("Zantorin.ini.backup"),
        QStringLiteral("Zantorin.ini.bak001"), QStringLiteral("Zantorin.ini.old123"),
        QStringLiteral("Zantorin.ini.seo05P")};
    // What marks a leftover is the full settings file name, then .zantorin-tmp-, then six
    // characters. The same two endings also appear without the mark in the list above, and there
    // they must stay.
    const QStringList leftovers{QStringLiteral("Zantorin.ini.zantorin-tmp-Hr9T5u"),
                                QStringLiteral("Zantorin.ini.zantorin-tmp-seo05P")};
    for (const QString &name : kept + leftovers) {
        QFile file(directory.filePath(name));
        // Zantorin.ini already exists and is skipped, so it keeps the contents written at the top.
        if (!file.exists()) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Startup]\nLastOpt=\"3\"\n");
        }
    }

    // The first save should clear both leftovers. The later ones show that repeated saves neither
    // start to remove the other files nor leave temporary files of their own.
    for (int save = 0; save < 10; ++save) {
        QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QString::number(save)));
        QCOMPARE(directory.entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    }
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("9"));
}

// Over RLIMIT_FSIZE the write fails like on a full disk; the program is not killed.
void tst_SettingsStore::fileSizeLimitFailsWrite()
{
    const QByteArray old = "[Startup]\nLastAlarm=\"07:30 AM\"\n";
    putFile(old);
    const QString base = m_dir->path();
    // The limit applies to a whole process, and an ordinary user cannot raise a lowered hard limit
    // again. A child takes it on so that the later tests can still write.
    const int status = inChild([&] {
        // The default action of this signal ends the process, and a child inherits an ignored
        // signal from its parent. Setting the default makes sure that the store has to cope with
        // the signal by itself.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        IniSettingsStore store(base);
        // The value alone is longer than the 4096 bytes allowed. The exit codes turn the result
        // round: 0 when the write reports its failure, 1 when it claims success, 2 when the limit
        // could not be set.
        return store.write(app, section, QStringLiteral("LastAlarm"), QString(8000, u'x')) ? 1 : 0;
    });
    QVERIFY2(exitedWith(status, 0), qPrintable(describe(status)));
    QCOMPARE(fileContents(), old);
    QCOMPARE(
        QDir(m_dir->filePath(QStringLiteral("Zantorin"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Zantorin.ini")});
}

// Settings kept elsewhere and linked into place stay linked.
void tst_SettingsStore::linkToSettingsFileStaysLink()
{
    // The real file lies in the base directory, outside the application's folder, so replacing it
    // and replacing the link are clearly different things.
    const QString real = m_dir->filePath(QStringLiteral("real.ini"));
    {
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Startup]\nLastOpt=4\n");
    }
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Zantorin")));
    QVERIFY(QFile::link(real, iniPath()));

    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("4"));
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("2")));
    // Renaming a finished temporary file onto the link's own path would put a plain file in its
    // place and leave the linked file with its old value.
    QVERIFY(QFileInfo(iniPath()).isSymLink());
    QCOMPARE(fileContents(), QByteArray("[Startup]\nLastOpt=\"2\"\n"));
}

// The rows give starting points and no expected result, because the test takes that from three
// single writes on a second copy.
void tst_SettingsStore::writeManyIsTheWritesInOrder_data()
{
    QTest::addColumn<QByteArray>("before");

    // A null array stands for no file at all; the test asks isNull() and then skips creating one.
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("an earlier save") << QByteArray("[Startup]\nLastAlarm=\"07:30 PM\"\n"
                                                   "LastOpt=\"4\"\nLastnum=\"555-1234\"\n");
    QTest::newRow("some keys, other case, other order")
        << QByteArray("[STARTUP]\nlastnum=1\r\nLastOpt = 3 ; hand-made\r\n");
    // The file has no [Startup], holds a key of the same name in another section and lacks its
    // last line end, so the first write must add a section and the next two must find it.
    QTest::newRow("other sections and comments")
        << QByteArray("; mine\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[Other]\nLastOpt=9");
    QTest::newRow("byte order mark and CR line ends") << QByteArray("\xef\xbb\xbf[Startup]\rA=1\r");
}

// The quit's three keys in one save give the very bytes that three saves in a row would.
void tst_SettingsStore::writeManyIsTheWritesInOrder()
{
    QFETCH(QByteArray, before);
    const QList<SettingsValue> values{{section, QStringLiteral("LastAlarm"), "   Alarm not set"},
                                      {section, QStringLiteral("LastOpt"), "2"},
                                      {section, QStringLiteral("Lastnum"), "(555) \"home\""}};
    QTemporaryDir oneByOne;
    QVERIFY(oneByOne.isValid());
    IniSettingsStore stepwise(oneByOne.path());
    // Both directories start from the same bytes, or both without a file, so a difference at the
    // end can come only from the way the values were saved.
    if (!before.isNull()) {
        putFile(before);
        QVERIFY(QDir(oneByOne.path()).mkpath(app));
        QFile file(stepwise.filePath(app));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // The order counts: new keys are added one after the other, so another order here would give
    // other bytes.
    for (const SettingsValue &v : values)
        QVERIFY(stepwise.write(app, v.section, v.key, v.value));
    QFile expected(stepwise.filePath(app));
    QVERIFY(expected.open(QIODevice::ReadOnly));

    QString reason;
    QVERIFY(m_store->writeMany(app, values, &reason));
    QCOMPARE(fileContents(), expected.readAll());
    // The text for a failure must stay empty after a success, so a caller can hand in a string
    // without clearing it afterwards.
    QVERIFY(reason.isEmpty());
    QCOMPARE(m_store->location(app), iniPath());
}

namespace {
// What an earlier run may leave behind: lock files of two kinds, which must not be taken for a
// held lock, or a lock that was really held when its owner died.
enum class LeftLock { EmptyLockFile, LockFileOfAGoneRun, HolderKilledWhileSaving };
}

void tst_SettingsStore::lockLeftBehindDelaysNothing_data()
{
    QTest::addColumn<LeftLock>("left");
    QTest::newRow("empty lock file of an earlier version") << LeftLock::EmptyLockFile;
    QTest::newRow("lock file naming a run that is gone") << LeftLock::LockFileOfAGoneRun;
    QTest::newRow("a run killed while it held the lock") << LeftLock::HolderKilledWhileSaving;
}

// Whatever a killed run left, the lock is free the moment the run is gone: the next save
// takes it at its first try and succeeds.
void tst_SettingsStore::lockLeftBehindDelaysNothing()
{
    QFETCH(LeftLock, left);
    putFile("[Startup]\nLastOpt=\"4\"\n");
    const QString folder = m_dir->filePath(app);
    switch (left) {
    case LeftLock::EmptyLockFile:
        // The temporary object creates the file and closes it at the end of the statement, leaving
        // an empty file behind.
        QVERIFY(QFile(iniPath() + QStringLiteral(".lock")).open(QIODevice::WriteOnly));
        break;
    case LeftLock::LockFileOfAGoneRun: {
        // A child that has ended and been waited for supplies a process number that was real a
        // moment ago but no longer belongs to a running process.
        const pid_t gone = startChild([] { return 0; });
        QVERIFY(exitedWith(waitFor(gone), 0));
        QFile lock(iniPath() + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(gone) + "\nzantorin\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        break;
    }
    case LeftLock::HolderKilledWhileSaving: {
        const int status = inChild([&] {
            // Killed in the middle of saving, with the lock held.
            const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                return 1;
            ::kill(::getpid(), SIGKILL);
            return 2;
        });
        // Any other end means that the scene was not set: exit code 1 says the lock was not
        // obtained, 2 that the kill did not work.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(describe(status)));
        break;
    }
    }

    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    // LOCK_NB makes a lock still held show up as an error at once instead of a wait. The
    // descriptor is closed before the write below, since flock() treats separate opens as rivals
    // even within one process and the test would stand in the store's way.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    QVERIFY(m_store->write(app, section, QStringLiteral("LastOpt"), QStringLiteral("2")));
    QCOMPARE(m_store->read(app, section, QStringLiteral("LastOpt"), {}), QStringLiteral("2"));
}

// Sets up a core application without a GUI, so the tests run on a machine with no display.
QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
