/*
 * The command line: what each form asks of the window, what is printed and
 * with which status, and that --help, --version and a mistyped option answer
 * in a terminal with no display at all (the real program, with no platform
 * it could open a window on).
 */
#include "ProgramEnvironment.h"

#include "app/CommandLine.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using Outcome = CommandLine::Outcome;
using Kind = AppRequest::Kind;

// Test table columns hold their values by metatype, so the enum has to be known as one before
// addColumn can use it.
Q_DECLARE_METATYPE(Outcome)

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void answers_data();
    void answers();
    void qtOptionsAreReadAgain_data();
    void qtOptionsAreReadAgain();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void answerToFullDiskFails_data();
    void answerToFullDiskFails();
};

// In the expected requests the link is the second member and the dialled number the third; a
// default AppRequest stands for just opening the window.
void tst_CommandLine::requests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<AppRequest>("request");

    QTest::newRow("nothing: the window") << QStringList() << AppRequest{};
    QTest::newRow("a link") << QStringList{"tel:+1-201-555-0123"}
                            << AppRequest{Kind::Open, "tel:+1-201-555-0123", {}, {}};
    // The parser does not judge the text: without "tel:" it is still an Open request, passed on
    // unchanged.
    QTest::newRow("anything else is handed on as a link")
        << QStringList{"555-1234"} << AppRequest{Kind::Open, "555-1234", {}, {}};
    // The number keeps its space, as typed. Both ways of attaching the value, as the next argument
    // or after "=", must give the same kind of request.
    QTest::newRow("--dial NUMBER")
        << QStringList{"--dial", "555 1234"} << AppRequest{Kind::Dial, {}, "555 1234", {}};
    QTest::newRow("--dial=NUMBER")
        << QStringList{"--dial=+1-201"} << AppRequest{Kind::Dial, {}, "+1-201", {}};
    // After "--" nothing is an option any more, so "-5" is taken as a link and not reported as
    // unknown.
    QTest::newRow("a link after --")
        << QStringList{"--", "-5"} << AppRequest{Kind::Open, "-5", {}, {}};
}

void tst_CommandLine::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(AppRequest, request);

    // The program's name goes first, as in argv; the parser does not count it as a link.
    const CommandLine line = parseCommandLine(QStringList{"zantorin"} + arguments);
    QCOMPARE(line.outcome, Outcome::Run);
    QCOMPARE(line.request, request);
}

void tst_CommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("pattern"); // the printed text matches it

    // The pattern uses (.|\n)* because a plain dot does not match a line break, and the --dial
    // entry comes some lines below the usage line.
    QTest::newRow("--help")
        << QStringList{"--help"} << Outcome::Print
        << R"(^Usage: zantorin \[options\] \[tel:NUMBER\]\n(.|\n)*--dial <NUMBER>)";
    QTest::newRow("-h") << QStringList{"-h"} << Outcome::Print << "^Usage: zantorin ";
    // Help wins over the link, which is not opened.
    QTest::newRow("--help beside a link")
        << QStringList{"tel:555", "--help"} << Outcome::Print << "^Usage: zantorin ";
    QTest::newRow("--version") << QStringList{"--version"} << Outcome::Print
                               << R"(^Zantorin \d+\.\d+(\.\d+)?\n$)";
    QTest::newRow("-v") << QStringList{"-v"} << Outcome::Print << R"(^Zantorin \d)";
    // The unknown option is what gets reported, not the "555" after it, which would otherwise pass
    // for a link.
    QTest::newRow("unknown option") << QStringList{"--dail", "555"} << Outcome::Fail
                                    << "^zantorin: Unknown option 'dail'.\nTry 'zantorin --help'";
    QTest::newRow("--dial without a number")
        << QStringList{"--dial"} << Outcome::Fail << "Missing value after '--dial'";
    QTest::newRow("two links") << QStringList{"tel:1", "tel:2"} << Outcome::Fail
                               << "one link at a time";
    QTest::newRow("--dial and a link")
        << QStringList{"--dial", "1", "tel:2"} << Outcome::Fail << "cannot go together";
    QTest::newRow("--dial twice") << QStringList{"--dial", "1", "--dial", "2"} << Outcome::Fail
                                  << "one number";
    // By itself "-platform xcb" would give Reread, as the test of Qt's options shows. A mistyped
    // long option beside it fails at once, with no second reading.
    QTest::newRow("a Qt option beside a mistyped one")
        << QStringList{"-platform", "xcb", "--dail"} << Outcome::Fail << "Unknown options";
    // Echoed to a terminal: no escape sequence or carriage return gets through.
    QTest::newRow("control characters escaped")
        << QStringList{"--a\x1b[2J\rb"} << Outcome::Fail
        << R"(^zantorin: Unknown option 'a\\x1b\[2J\\x0db'\.\n[^\x1b\r]*$)";
    // Of the 5000 characters 40 are shown, followed by three dots, so a huge argument cannot flood
    // the terminal.
    QTest::newRow("long option cut") << QStringList{"--" + QString(5000, u'x')} << Outcome::Fail
                                     << "^zantorin: Unknown option 'x{40}\\.\\.\\.'\\.\\n";
}

void tst_CommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, outcome);
    QFETCH(QString, pattern);

    const CommandLine line = parseCommandLine(QStringList{"zantorin"} + arguments);
    QCOMPARE(line.outcome, outcome);
    // The pattern may match anywhere in the text; rows that care about the beginning start with
    // "^".
    QVERIFY2(line.text.contains(QRegularExpression(pattern)), qPrintable(line.text));
}

void tst_CommandLine::qtOptionsAreReadAgain_data()
{
    // Options with a single dash that Qt itself understands. The parser cannot tell on its own
    // whether they are valid, so it asks for another reading after Qt has removed its own.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "tel:555"};
    QTest::newRow("-style and -reverse") << QStringList{"-style", "fusion", "-reverse"};
}

void tst_CommandLine::qtOptionsAreReadAgain()
{
    QFETCH(QStringList, arguments);

    // First reading: the unknown options may still be Qt's, so the answer is neither Run nor Fail.
    QCOMPARE(parseCommandLine(QStringList{"zantorin"} + arguments).outcome, Outcome::Reread);
    // Once Qt has had them, an option still there is one Qt did not know.
    const CommandLine again = parseCommandLine(QStringList{"zantorin"} + arguments, true);
    // The same arguments now fail, because the third parameter says Qt has already taken its
    // options. Answering Reread again would never settle the matter.
    QCOMPARE(again.outcome, Outcome::Fail);
    QVERIFY(again.text.startsWith("zantorin: Unknown option"));
}

void tst_CommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The exit status, then how standard output and standard error must begin. An empty value
    // means that stream has to stay silent.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: zantorin")
                            << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Zantorin ")
                               << QByteArray();
    // The complaint goes to standard error with status 1, so a script reading standard output gets
    // nothing.
    QTest::newRow("mistyped option") << QStringList{"--dail", "555"} << 1 << QByteArray()
                                     << QByteArray("zantorin: Unknown option 'dail'.");
}

// Help that cannot be written is not a success.
void tst_CommandLine::answerToFullDiskFails_data()
{
    QTest::addColumn<QString>("option");
    for (const char *option : {"--help", "--version"})
        QTest::newRow(option) << option;
}

void tst_CommandLine::answerToFullDiskFails()
{
    QFETCH(QString, option);
    // On Linux this device opens normally but fails each write as if the disk were full. Systems
    // without it skip the test.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("there is no /dev/full here");
    // A fresh home for each run, removed when the test function returns, keeps the program away
    // from the user's own files.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home.path()));
    // Output goes straight to the device and not through a pipe, so it is the program's own write
    // that fails.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(ZANTORIN_PROGRAM, {option});
    // A program that hangs fails the test after 20 seconds instead of blocking the run.
    QVERIFY(program.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().startsWith("zantorin: cannot write to standard output"));
}

void tst_CommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    // No platform to open a window on: the program must not need one.
    program.setProcessEnvironment(displaylessEnvironment(home.path()));
    program.start(ZANTORIN_PROGRAM, arguments);
    QVERIFY(program.waitForFinished(20000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Status 0 for help and version, 1 for the mistyped option.
    QCOMPARE(program.exitCode(), status);
    const QByteArray stdOut = program.readAllStandardOutput();
    const QByteArray stdErr = program.readAllStandardError();
    // Only the beginning is compared, so the rest of the help and the version number can change
    // freely; an expected empty stream is checked for being really empty, since every text starts
    // with an empty one.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), stdOut.constData());
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), stdErr.constData());
}

// No application object exists in this process, so parseCommandLine is also shown to work before
// one is created. QProcess manages without an event loop because waitForFinished blocks.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
