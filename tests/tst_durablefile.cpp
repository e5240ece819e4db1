/*
 * The durable-write helper on real files in a temporary directory: a save
 * replaces the file whole and keeps its permissions, and only the helper's
 * own temporary names count as leftovers, never a copy a person made.
 */
#include "shell/services/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_DurableFile : public QObject
{
    Q_OBJECT

private slots:
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
    void temporaryNames_data();
    void temporaryNames();
};

void tst_DurableFile::saveKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");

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
    QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    QString error;
    QVERIFY2(DurableFile::save(path, "new contents", &error), qPrintable(error));
    struct stat info = {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), mode);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new contents"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Phone.dat")});
}

void tst_DurableFile::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");

    QTest::newRow("letters of both cases and a digit") << "Zantorin.ini.Hr9T5u" << true;
    QTest::newRow("letters of both cases") << "Zantorin.ini.JOAxwT" << true;
    QTest::newRow("lower case and digits") << "Zantorin.ini.seo05p" << true;
    QTest::newRow("a word") << "Zantorin.ini.backup" << false;
    QTest::newRow("a word in capitals") << "Zantorin.ini.BACKUP" << false;
    QTest::newRow("a capitalised word") << "Zantorin.ini.Backup" << false;
    QTest::newRow("a date") << "Zantorin.ini.240105" << false;
    QTest::newRow("the lock file") << "Zantorin.ini.lock" << false;
    QTest::newRow("seven characters") << "Zantorin.ini.Hr9T5uX" << false;
    QTest::newRow("another file's") << "Other.ini.Hr9T5u" << false;
    QTest::newRow("the file itself") << "Zantorin.ini" << false;
    QTest::newRow("punctuation") << "Zantorin.ini.Hr9-5u" << false;
}

void tst_DurableFile::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);

    QCOMPARE(DurableFile::isTemporaryName(name, QStringLiteral("Zantorin.ini")), temporary);
}

QTEST_GUILESS_MAIN(tst_DurableFile)
#include "tst_durablefile.moc"
