/*
 * The durable-write helper on real files in a temporary directory: a save
 * replaces the file whole and keeps its permissions, and only names with the
 * helper's own marker count as its temporary files, never a copy a person
 * made.
 */
#include "platform/files/DurableFile.h"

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

    QTest::newRow("marker and a random suffix") << "Zantorin.ini.zantorin-tmp-Hr9T5u" << true;
    QTest::newRow("marker and a suffix of digits") << "Zantorin.ini.zantorin-tmp-240105" << true;
    QTest::newRow("random-looking suffix without the marker") << "Zantorin.ini.Hr9T5u" << false;
    QTest::newRow("a word") << "Zantorin.ini.backup" << false;
    QTest::newRow("a numbered copy") << "Zantorin.ini.bak001" << false;
    QTest::newRow("an old copy") << "Zantorin.ini.old123" << false;
    QTest::newRow("a versioned copy") << "Zantorin.ini.2024v1" << false;
    QTest::newRow("the lock file") << "Zantorin.ini.lock" << false;
    QTest::newRow("seven characters") << "Zantorin.ini.zantorin-tmp-Hr9T5uX" << false;
    QTest::newRow("another file's") << "Other.ini.zantorin-tmp-Hr9T5u" << false;
    QTest::newRow("the file itself") << "Zantorin.ini" << false;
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

QTEST_GUILESS_MAIN(tst_DurableFile)
#include "tst_durablefile.moc"
