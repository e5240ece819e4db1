/*
 * The durable-write helper on real files in a temporary directory: a save
 * replaces the file whole and keeps its permissions, and only names with the
 * helper's own marker count as its temporary files, never a copy a person
 * made. And the phone list's and the settings' saves take every step that
 * makes them survive a power cut, in an order that leaves the old file or the
 * new one whole.
 */
#include "FakeFileSystem.h"

#include "platform/files/DurableFile.h"
#include "platform/files/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_DurableFile : public QObject
{
    Q_OBJECT

private slots:
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
    void temporaryNames_data();
    void temporaryNames();
    void phoneListSavesAreDurable_data();
    void phoneListSavesAreDurable();
    void settingsSaveIsDurable();
};

void tst_DurableFile::saveKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");

    // The three modes differ, so a save that gave its result one fixed mode would fail at least
    // two rows.
    QTest::newRow("private") << 0600;
    QTest::newRow("readable by all") << 0644;
    QTest::newRow("group writable") << 0664;
}

void tst_DurableFile::saveKeepsPermissions()
{
    QFETCH(int, mode);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Phone.dat"));
    QVERIFY(DurableFile::save(path, "old"));
    // The mode is set by chmod because one given at creation is cut down by the umask: under 022,
    // 0664 would become 0644.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    QString error;
    QVERIFY2(DurableFile::save(path, "new contents", &error), qPrintable(error));
    struct stat info = {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
    // st_mode also holds the file type. A regular file of mode 0600 reads 0100600, and the mask
    // leaves 0600.
    QCOMPARE(int(info.st_mode & 07777), mode);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new contents"));
    // With hidden files listed too, a temporary file left behind by either save appears as a
    // second entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Phone.dat")});
}

void tst_DurableFile::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");

    QTest::newRow("marker and a random suffix") << "Zantorin.ini.zantorin-tmp-Hr9T5u" << true;
    QTest::newRow("marker and a suffix of digits") << "Zantorin.ini.zantorin-tmp-240105" << true;
    QTest::newRow("random-looking suffix without the marker") << "Zantorin.ini.Hr9T5u" << false;
    QTest::newRow("a word") << "Zantorin.ini.backup" << false;
    QTest::newRow("a numbered copy") << "Zantorin.ini.bak001" << false;
    QTest::newRow("an old copy") << "Zantorin.ini.old123" << false;
    QTest::newRow("a versioned copy") << "Zantorin.ini.2024v1" << false;
    QTest::newRow("the lock file") << "Zantorin.ini.lock" << false;
    // One character more than the accepted rows have, so matching the marker alone is not enough.
    QTest::newRow("seven characters") << "Zantorin.ini.zantorin-tmp-Hr9T5uX" << false;
    QTest::newRow("another file's") << "Other.ini.zantorin-tmp-Hr9T5u" << false;
    QTest::newRow("the file itself") << "Zantorin.ini" << false;
    // Six characters again, but one is a hyphen, so checking the length alone is not enough
    // either.
    QTest::newRow("punctuation") << "Zantorin.ini.zantorin-tmp-Hr9-5u" << false;
    QTest::newRow("a copy kept while a file is rewritten")
        << "Zantorin.ini.zantorin-keep-Hr9T5u" << false;
}

void tst_DurableFile::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);

    QCOMPARE(DurableFile::isOwnName(name, QStringLiteral("Zantorin.ini")), temporary);
}

namespace {
enum class Save { AddRecord, RemoveRecord, RemoveRecordOfLinkedFile };
}

void tst_DurableFile::phoneListSavesAreDurable_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("steps");

    // A record is on disk before the save says it is done.
    QTest::newRow("a record added") << Save::AddRecord << QByteArray("one two three")
                                    << QStringList{"write Phone.dat", "flush Phone.dat"};
    // The new contents are on disk before they take the name, and the rename is on disk
    // before the save says it is done.
    QTest::newRow("a record removed: the new file takes the name")
        << Save::RemoveRecord << QByteArray("two three")
        << QStringList{"write <temporary>", "flush <temporary>", "move <temporary> to Phone.dat",
                       "flush folder"};
    // The copy that an interrupted rewrite is put back from is whole on disk, under its name,
    // before the file is rewritten; the rewrite is on disk before the copy goes.
    QTest::newRow("a record removed from a file with two names: rewritten in place")
        << Save::RemoveRecordOfLinkedFile << QByteArray("two three")
        << QStringList{"write <temporary>", "flush <temporary>", "move <temporary> to <copy>",
                       "flush folder",      "write Phone.dat",   "flush Phone.dat",
                       "flush folder"};
}

void tst_DurableFile::phoneListSavesAreDurable()
{
    QFETCH(Save, save);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, steps);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Phone.dat"));
    QVERIFY(DurableFile::save(path, "one two"));
    if (save != Save::AddRecord)
        QVERIFY(DurableFile::save(path, "one two three"));
    if (save == Save::RemoveRecordOfLinkedFile)
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("Phone.bak"))).constData()),
                 0);

    FakeFileSystem files;
    QString error;
    const std::unique_ptr<FileSystem::File> file =
        files.open(path, FileSystem::Access::Write, &error);
    QVERIFY2(file, qPrintable(error));
    files.keepSteps();
    if (save == Save::AddRecord)
        QVERIFY2(file->write(file->size(), " three"), qPrintable(file->errorString()));
    else
        QVERIFY2(file->keepOnly({{4, 9}}, QString()), qPrintable(file->errorString()));

    // Joined, so that a failure shows every step.
    QCOMPARE(files.steps().join(QStringLiteral("; ")), steps.join(QStringLiteral("; ")));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), after);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             save == Save::RemoveRecordOfLinkedFile
                 ? QStringList({QStringLiteral("Phone.bak"), QStringLiteral("Phone.dat")})
                 : QStringList{QStringLiteral("Phone.dat")});
}

// The quit's save: the new settings are on disk before they take the name, and the rename
// is on disk before the save says it is done.
void tst_DurableFile::settingsSaveIsDurable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeFileSystem files;
    IniSettingsStore store(dir.path(), files);
    QVERIFY(store.write(QStringLiteral("Zantorin"), QStringLiteral("Startup"),
                        QStringLiteral("LastOpt"), QStringLiteral("1")));

    files.keepSteps();
    QString reason;
    QVERIFY2(store.writeMany(QStringLiteral("Zantorin"),
                             {{QStringLiteral("Startup"), QStringLiteral("LastOpt"), "2"},
                              {QStringLiteral("Startup"), QStringLiteral("Lastnum"), "555"}},
                             &reason),
             qPrintable(reason));

    QCOMPARE(files.steps().join(QStringLiteral("; ")),
             QStringLiteral("write <temporary>; flush <temporary>; "
                            "move <temporary> to Zantorin.ini; flush folder"));
    QCOMPARE(IniSettingsStore(dir.path())
                 .read(QStringLiteral("Zantorin"), QStringLiteral("Startup"),
                       QStringLiteral("Lastnum"), {}),
             QStringLiteral("555"));
}

QTEST_GUILESS_MAIN(tst_DurableFile)
#include "tst_durablefile.moc"
