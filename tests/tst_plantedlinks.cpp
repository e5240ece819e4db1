/*
 * Links planted at the phone list and at the settings file, on real files in
 * a temporary folder: in a folder that others may write to (0777, and 1777
 * with the sticky bit), a link that another user made is not followed, and
 * the file it leads to keeps its bytes and its mode whatever the program is
 * asked to do; the user's own link is followed as before, and stays a link.
 * A link swapped for another after the list was opened changes nothing.
 * Planting as another user needs root; those rows skip otherwise.
 */
#include "FileBytes.h"

#include "dialer/PhoneFile.h"
#include "dialer/PhoneRecord.h"
#include "platform/files/IniSettingsStore.h"
#include "platform/files/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t otherUser = 65534;
const QByteArray secretBytes = "the user's own notes, not a phone list\n";
constexpr mode_t secretMode = 0640;

const QString app = QStringLiteral("Zantorin");
const QString section = QStringLiteral("Startup");

enum class Target { PhoneList, Settings };

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class tst_PlantedLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void linkInSharedFolder_data();
    void linkInSharedFolder();
    void linkSwappedAfterOpening();

private:
    // A folder of the given mode under the temporary one, the link in it named name and
    // leading to the secret, owned by owner.
    bool plant(const QString &folder, int folderMode, const QString &name, uid_t owner);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_secret;
};

void tst_PlantedLinks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_secret = m_dir->filePath(QStringLiteral("secret.txt"));
    QVERIFY(writeFile(m_secret, secretBytes));
    QCOMPARE(::chmod(QFile::encodeName(m_secret).constData(), secretMode), 0);
}

bool tst_PlantedLinks::plant(const QString &folder, int folderMode, const QString &name,
                             uid_t owner)
{
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), folderMode) != 0)
        return false;
    const QByteArray link = QFile::encodeName(QDir(folder).filePath(name));
    if (::symlink(QFile::encodeName(m_secret).constData(), link.constData()) != 0)
        return false;
    return owner == ::geteuid() || ::lchown(link.constData(), owner, owner) == 0;
}

void tst_PlantedLinks::linkInSharedFolder_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("byAnother");

    QTest::newRow("Phone.dat, another's link, 0777") << Target::PhoneList << 0777 << true;
    QTest::newRow("Phone.dat, another's link, 1777") << Target::PhoneList << 01777 << true;
    QTest::newRow("Phone.dat, the user's link, 0777") << Target::PhoneList << 0777 << false;
    QTest::newRow("Phone.dat, the user's link, 1777") << Target::PhoneList << 01777 << false;
    QTest::newRow("Zantorin.ini, another's link, 0777") << Target::Settings << 0777 << true;
    QTest::newRow("Zantorin.ini, another's link, 1777") << Target::Settings << 01777 << true;
    QTest::newRow("Zantorin.ini, the user's link, 0777") << Target::Settings << 0777 << false;
    QTest::newRow("Zantorin.ini, the user's link, 1777") << Target::Settings << 01777 << false;
}

void tst_PlantedLinks::linkInSharedFolder()
{
    QFETCH(Target, target);
    QFETCH(int, folderMode);
    QFETCH(bool, byAnother);
    if (byAnother && ::geteuid() != 0)
        QSKIP("only root can plant a link as another user; the user's own rows run here");

    const QString shared = m_dir->filePath(
        target == Target::PhoneList ? QStringLiteral("shared") : QStringLiteral("config/Zantorin"));
    const QString name =
        target == Target::PhoneList ? PhoneFile::fileName() : QStringLiteral("Zantorin.ini");
    QVERIFY(plant(shared, folderMode, name, byAnother ? otherUser : ::geteuid()));
    const QString linkPath = QDir(shared).filePath(name);

    QStringList refusals;
    if (target == Target::PhoneList) {
        PosixFileSystem files;
        PhoneFile list(shared, files);
        const PhoneFile::Listing listing = list.load();
        if (!listing.error.isEmpty())
            refusals << listing.error;
        if (!list.append(QStringLiteral("Mallory"), QStringLiteral("555-0100")))
            refusals << list.errorString();
        list.load();
        if (!list.remove(1))
            refusals << list.errorString();
    } else {
        IniSettingsStore store(m_dir->filePath(QStringLiteral("config")));
        QCOMPARE(store.read(app, section, QStringLiteral("LastOpt"), QStringLiteral("1")),
                 QStringLiteral("1"));
        QString why;
        if (!store.writeMany(app, {{section, QStringLiteral("LastOpt"), QStringLiteral("4")}},
                             &why))
            refusals << why;
    }

    QVERIFY(QFileInfo(linkPath).isSymLink());
    if (byAnother) {
        QCOMPARE(refusals.size(), target == Target::PhoneList ? 3 : 1);
        for (const QString &why : std::as_const(refusals))
            QVERIFY2(why.contains(QStringLiteral("link made by another user")),
                     qPrintable(refusals.join(" // ")));
        QCOMPARE(readFile(m_secret), secretBytes);
        QCOMPARE(modeOf(m_secret), secretMode);
    } else {
        // The user's own link leads where the user wants: its target is the file.
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
        QVERIFY(readFile(m_secret) != secretBytes);
        QCOMPARE(modeOf(m_secret), secretMode);
    }
}

// The list is opened through the user's own link; then the name is made to lead to the
// secret. The delete that follows still works on the list it opened, beside it.
void tst_PlantedLinks::linkSwappedAfterOpening()
{
    const QString shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString list = m_dir->filePath(QStringLiteral("list.dat"));
    const QByteArray two = PhoneRecord::encode(QStringLiteral("Ann"), QStringLiteral("555-0001")) +
                           PhoneRecord::encode(QStringLiteral("Bob"), QStringLiteral("555-0002"));
    QVERIFY(writeFile(list, two));
    const QString link = QDir(shared).filePath(PhoneFile::fileName());
    QVERIFY(QFile::link(list, link));

    PosixFileSystem files;
    QString error;
    std::unique_ptr<FileSystem::File> file = files.open(link, FileSystem::Access::Write, &error);
    QVERIFY2(file, qPrintable(error));
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(m_secret, link));
    QVERIFY(file->keepOnly({{0, PhoneRecord::recordLength}}, PhoneFile::tempFileName()));
    file.reset();

    QCOMPARE(readFile(list), two.left(PhoneRecord::recordLength));
    QCOMPARE(readFile(m_secret), secretBytes);
    QCOMPARE(modeOf(m_secret), secretMode);
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_GUILESS_MAIN(tst_PlantedLinks)
#include "tst_plantedlinks.moc"
