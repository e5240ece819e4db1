/*
 * The install tree: `cmake --install` of this build into a temporary prefix
 * holds the program, its wake helper, its help file, the desktop entry, the icons, the
 * AppStream metainfo, the session bus's service file and the manual page in
 * their standard places, and the phone number module where the installed
 * program looks for it; the desktop entry, the metainfo and the service file
 * name each other and the installed files, and the entry, the metainfo and the
 * manual page pass their checkers. The PNG icons are the window icon's own
 * pictures. The package's copyright and changelog are there too, the changelog
 * and the manual page compressed without a time stamp; they name the
 * project's licence and its version.
 */
#include "InstallTree.h"

#include "kit/AppIcon.h"
#include "platform/phonenumber/LazyNumberPlan.h"
#include "platform/wake/HelperWakeAlarm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The base name of the desktop entry, metainfo, icons and bus service file, and also the name
// these files use for each other. Changing it means changing all of them together.
const QString appId = QStringLiteral("io.github.zantorin.Zantorin");

// The keys of one group of a desktop entry or a file of its form.
QHash<QString, QString> desktopEntry(const QString &path,
                                     const QString &group = QStringLiteral("[Desktop Entry]"))
{
    // A file that cannot be opened gives an empty hash, so the caller's comparison with an
    // expected value fails and shows the key as empty.
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each header line switches collecting on or off, so keys of other groups, such as a
        // desktop entry's actions, do not overwrite those asked for.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == group;
            continue;
        }
        // The first equals sign divides the line, so a value may hold more of them. Lines without
        // one, or with nothing before it, are skipped, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inGroup && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The text of the first element of that name in an XML file.
QString xmlText(const QString &path, const QString &element)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // The reader also counts as at its end after a syntax error, so a malformed file leaves the
    // loop and yields an empty string.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == element)
            return xml.readElementText().trimmed();
    }
    return {};
}

} // namespace

// The tree is installed once, before the first test, and the tests just read from it. A test that
// changed a file there would affect those after it.
class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installedFiles_data();
    void installedFiles();
    void helpFile();
    void phoneNumberModuleIsWhereTheProgramLooks();
    void wakeHelperIsWhereTheProgramLooks();
    void pngIconsAreTheWindowIcon_data();
    void pngIconsAreTheWindowIcon();
    void entriesNameTheInstalledFiles();
    void compressedWithoutTimeStamp_data();
    void compressedWithoutTimeStamp();
    void licenceAndVersion();
    void validators_data();
    void validators();

private:
    QString installed(const QString &relative) const { return m_tree->path(relative); }

    // Set in initTestCase. Both the tests and their data tables reach it through installed(), so
    // it must outlive them.
    std::unique_ptr<InstallTree> m_tree;
};

void tst_Install::initTestCase()
{
    m_tree = std::make_unique<InstallTree>();
    // A failure here makes Qt Test skip the other tests, so they can use the tree without checking
    // it again.
    QVERIFY2(m_tree->isValid(), qPrintable(m_tree->error()));
}

void tst_Install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    // Checked in both directions: a program must have the execute permission and a data file must
    // not.
    QTest::addColumn<bool>("executable");

    QTest::newRow("program") << QStringLiteral("bin/zantorin") << true;
    QTest::newRow("wake helper") << QStringLiteral("libexec/zantorin/zantorin-wake") << true;
    QTest::newRow("desktop entry")
        << QStringLiteral("share/applications/%1.desktop").arg(appId) << false;
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)
                              << false;
    QTest::newRow("icon 16") << QStringLiteral("share/icons/hicolor/16x16/apps/%1.png").arg(appId)
                             << false;
    QTest::newRow("icon 32") << QStringLiteral("share/icons/hicolor/32x32/apps/%1.png").arg(appId)
                             << false;
    QTest::newRow("icon scalable")
        << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId) << false;
    QTest::newRow("bus service") << QStringLiteral("share/dbus-1/services/%1.service").arg(appId)
                                 << false;
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/zantorin.1.gz") << false;
    QTest::newRow("copyright") << QStringLiteral("share/doc/zantorin/copyright") << false;
    QTest::newRow("changelog") << QStringLiteral("share/doc/zantorin/changelog.gz") << false;
}

void tst_Install::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);

    const QFileInfo file(installed(path));
    // The path goes into the message, since the comparison alone would not tell where the file was
    // expected. A directory of that name does not pass.
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QCOMPARE_GT(file.size(), 0);
    QCOMPARE(file.isExecutable(), executable);
}

void tst_Install::wakeHelperIsWhereTheProgramLooks()
{
    // The program's own lookup is given the installed bin directory, so a change to either the
    // lookup or the install rules alone shows up here.
    const QFileInfo helper(HelperWakeAlarm::besideProgram(installed(QStringLiteral("bin"))));
    // This has to come before the comparison below: the canonical path of a missing file is empty,
    // and two missing files would compare equal.
    QVERIFY2(helper.isFile() && helper.isExecutable(), qPrintable(helper.filePath()));
    // Canonical paths have their ".." parts and links resolved, so two spellings of the same file
    // are equal.
    QCOMPARE(
        helper.canonicalFilePath(),
        QFileInfo(installed(QStringLiteral("libexec/zantorin/zantorin-wake"))).canonicalFilePath());
}

void tst_Install::helpFile()
{
    // The original comes from the source tree, and both files are read without text translation,
    // so the comparison covers every byte.
    QFile original(QDir(m_tree->sourceDir()).filePath(QStringLiteral("help/Zantorin.hlp")));
    QFile copy(installed(QStringLiteral("share/zantorin/Zantorin.hlp")));
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
}

void tst_Install::phoneNumberModuleIsWhereTheProgramLooks()
{
    const QStringList paths = LazyNumberPlan::modulePaths(installed(QStringLiteral("bin")));
    // Taking the first entry of an empty list is not allowed, so this check guards the next line.
    QVERIFY(!paths.isEmpty());
    // Finding the module at a later path is not enough: the installed one must be at the first
    // place on the list.
    const QFileInfo module(paths.first());
    QVERIFY2(module.isFile(), qPrintable(module.filePath()));
    QVERIFY(module.size() > 0);
}

void tst_Install::pngIconsAreTheWindowIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16 x 16") << 16;
    QTest::newRow("32 x 32") << 32;
}

void tst_Install::pngIconsAreTheWindowIcon()
{
    QFETCH(int, size);

    // The first arg() fills both places marked %1, so 16 gives 16x16, and the second puts the
    // application's id in %2.
    const QString path =
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
    const QImage png(path);
    QVERIFY2(!png.isNull(), qPrintable(path));
    // Checked on its own so that a picture of the wrong size is reported as such and not just as a
    // difference in pixels.
    QCOMPARE(png.size(), QSize(size, size));
    // Images in different pixel formats compare unequal even when they look the same, so both are
    // converted to one format first.
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32),
             appIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32));
}

void tst_Install::entriesNameTheInstalledFiles()
{
    const auto entry =
        desktopEntry(installed(QStringLiteral("share/applications/%1.desktop").arg(appId)));
    // The %u stands for a single address handed over by the desktop, which is how a clicked tel:
    // link reaches the program.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("zantorin %u"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), appId);
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Zantorin"));
    QCOMPARE(entry.value(QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/tel;"));
    QCOMPARE(entry.value(QStringLiteral("DBusActivatable")), QStringLiteral("true"));

    // The bus starts the installed program, by the name the entry is activated under.
    const auto service =
        desktopEntry(installed(QStringLiteral("share/dbus-1/services/%1.service").arg(appId)),
                     QStringLiteral("[D-BUS Service]"));
    QCOMPARE(service.value(QStringLiteral("Name")), appId);
    // Unlike the desktop entry's bare program name, this is the full path inside the prefix, so
    // the service file has to be made for the place it is installed to.
    QCOMPARE(service.value(QStringLiteral("Exec")), installed(QStringLiteral("bin/zantorin")));

    const QString metainfo = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    QCOMPARE(xmlText(metainfo, QStringLiteral("id")), appId);
    // The launchable element holds a desktop file's name, hence the suffix that the id itself does
    // not have.
    QCOMPARE(xmlText(metainfo, QStringLiteral("launchable")), appId + QStringLiteral(".desktop"));
    QCOMPARE(xmlText(metainfo, QStringLiteral("binary")), QStringLiteral("zantorin"));
}

void tst_Install::compressedWithoutTimeStamp_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/zantorin.1.gz");
    QTest::newRow("changelog") << QStringLiteral("share/doc/zantorin/changelog.gz");
}

void tst_Install::compressedWithoutTimeStamp()
{
    QFETCH(QString, path);
    QFile file(installed(path));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // The fixed part of a gzip header is 10 bytes. From a shorter file the slices below come out
    // short and the comparisons fail.
    const QByteArray header = file.read(10);
    // The two bytes that open every gzip file, so an uncompressed file under a .gz name is caught
    // here.
    QCOMPARE(header.left(2), QByteArray("\x1f\x8b"));
    // Bytes 4 to 7 hold the modification time; zero means none.
    QCOMPARE(header.mid(4, 4), QByteArray(4, '\0'));
}

void tst_Install::licenceAndVersion()
{
    const QString metainfo = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    QCOMPARE(xmlText(metainfo, QStringLiteral("project_license")),
             QStringLiteral("GPL-3.0-or-later"));

    QFile copyright(installed(QStringLiteral("share/doc/zantorin/copyright")));
    QVERIFY(copyright.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = copyright.readAll();
    QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/"));
    // The line feeds at both ends make this match a whole line, so a longer licence name that
    // merely starts the same does not count.
    QVERIFY(text.contains("\nLicense: GPL-3+\n"));
    QVERIFY(text.contains("/usr/share/common-licenses/GPL-3"));

    // Read from the source tree, to tie the licence named in the installed files to the text the
    // project carries.
    QFile licence(QDir(m_tree->sourceDir()).filePath(QStringLiteral("LICENSE")));
    QVERIFY(licence.open(QIODevice::ReadOnly));
    QVERIFY(
        licence.readAll().contains("GNU GENERAL PUBLIC LICENSE\n                       Version 3"));

    // The newest changelog entry is the newest release the metainfo names.
    QFile metainfoFile(metainfo);
    QVERIFY(metainfoFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfoFile);
    QString release;
    // Stops at the first release that has a version, so the metainfo must list its newest release
    // first.
    while (release.isEmpty() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("release"))
            release = xml.attributes().value(QStringLiteral("version")).toString();
    }
    QVERIFY(!release.isEmpty());
    QProcess gunzip;
    // With -dc the text goes to standard output and the installed file stays as it is.
    gunzip.start(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), installed(QStringLiteral("share/doc/zantorin/changelog.gz"))});
    // Also false when gzip could not be started, so a missing gzip fails here and not as an empty
    // changelog.
    QVERIFY(gunzip.waitForFinished(10000));
    const QByteArray changelog = gunzip.readAllStandardOutput();
    // For a release 1.2 the changelog has to begin "zantorin (1.2) ". The closing bracket keeps
    // 1.2 from matching an entry for 1.20. The first 80 bytes are shown on failure.
    QVERIFY2(changelog.startsWith("zantorin (" + release.toUtf8() + ") "),
             changelog.left(80).constData());
}

void tst_Install::validators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("desktop entry")
        << QStringLiteral("desktop-file-validate")
        << QStringList{installed(QStringLiteral("share/applications/%1.desktop").arg(appId))};
    // With --no-net the checker does not look up the links in the file, so the result does not
    // depend on a connection.
    QTest::newRow("metainfo")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId))};
    // As Debian's package checker reads a manual page.
    QTest::newRow("manual page") << QStringLiteral("man")
                                 << QStringList{
                                        QStringLiteral("--warnings"),
                                        QStringLiteral("-E"),
                                        QStringLiteral("UTF-8"),
                                        QStringLiteral("-l"),
                                        QStringLiteral("-Tutf8"),
                                        QStringLiteral("-Z"),
                                        installed(QStringLiteral("share/man/man1/zantorin.1.gz"))};
}

void tst_Install::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    const QString path = QStandardPaths::findExecutable(program);
    // A checker that is not installed is a failure and not a skip, so the test cannot pass with a
    // file left unchecked.
    QVERIFY2(!path.isEmpty(), qPrintable(program + QStringLiteral(" is not installed")));
    QProcess validator;
    // Complaints may come on standard error, so both streams are read as one and searched
    // together.
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(path, arguments);
    QVERIFY(validator.waitForFinished(60000));
    const QByteArray output = validator.readAll();
    // The exit code means something only after a normal exit, so a checker that crashed is ruled
    // out first.
    QVERIFY2(validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0,
             output.constData());
    // A checker can pass with warnings; they are faults here too.
    static const QRegularExpression complaint(QStringLiteral("(^|\\n)(W|E): |warning: |error: "));
    // "W: " and "E: " count only at the start of a line, so a word that ends in those letters does
    // not trip the test. "warning: " and "error: " count anywhere, as they can follow a file name
    // and line number.
    QVERIFY2(!QString::fromUtf8(output).contains(complaint), output.constData());
}

// The window icon is drawn into pixmaps, which need a GUI application, so the variant without one
// would not do here.
QTEST_MAIN(tst_Install)
#include "tst_install.moc"
