/*
 * Table tests for the text model of the settings file, without any file:
 * what it parses renders back byte for byte, one table of escapes reads back
 * what it writes, lookups find what a hand editor wrote, and a change touches
 * only the key's line or adds lines where they belong. The store's tests
 * (tst_settingsstore) cover the same text through real files.
 */
#include "services/IniText.h"

#include <QTest>

namespace {

// The section the change tests write to. Lookups ask for "StartUp" instead, so the spelling here
// is not the one they rely on.
const QString section = QStringLiteral("Startup");

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name and _data at its end.
// Every test builds its own IniText from the row's bytes, so rows share no state and can be added
// or moved freely.
class tst_IniText : public QObject
{
    Q_OBJECT

private slots:
    void renderIsByteExact_data();
    void renderIsByteExact();
    void escapesBothWays_data();
    void escapesBothWays();
    void handWrittenValues_data();
    void handWrittenValues();
    void lookups_data();
    void lookups();
    void changes_data();
    void changes();
    void unstorableNamesChangeNothing_data();
    void unstorableNamesChangeNothing();
};

// There is no column for the expected result, because the input is also what must come out.
void tst_IniText::renderIsByteExact_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    // A mark with no line after it still has to come back as its three bytes.
    QTest::newRow("byte order mark alone") << QByteArray("\xef\xbb\xbf");
    QTest::newRow("settings as saved") << QByteArray("[Startup]\nLastAlarm=\"   Alarm not set\"\n"
                                                     "LastOpt=\"1\"\nLastnum=\"\"\n");
    QTest::newRow("byte order mark and CR LF") << QByteArray("\xef\xbb\xbf[Startup]\r\nA=1\r\n");
    QTest::newRow("CR only") << QByteArray("; kept\r[Startup]\rA=1\r");
    QTest::newRow("LF and CR LF mixed") << QByteArray("[Startup]\r\nA=1\nB=2\r\n");
    QTest::newRow("no line end at the end") << QByteArray("[Startup]\nA=1");
    // Only the last CR belongs to the CR LF. A reader that took both for one line end would give
    // back a byte less.
    QTest::newRow("stray CR before the line end") << QByteArray("[Startup]\nA=1\r\r\n");
    QTest::newRow("CR inside a line of an LF file") << QByteArray("A=1\rB=2\n");
    QTest::newRow("blank lines only") << QByteArray("\n\n\r\n");
    // Decoding these bytes to a QString and encoding them again would put replacement characters
    // in their place, so this row passes only if the raw bytes are kept.
    QTest::newRow("not UTF-8") << QByteArray("[Startup]\nA=\xff\xfe\xc3\n\x80=1\n");
    // The length is given because a QByteArray made from a plain literal stops at the first NUL.
    // The literal spells 15 bytes and its own terminator is the 16th, so this text also has a NUL
    // after its last line feed.
    QTest::newRow("NUL bytes") << QByteArray("[Start\0up]\nA=\0\n", 16);
    QTest::newRow("byte order mark in the middle") << QByteArray("A=1\n\xef\xbb\xbf[Startup]\n");
    QTest::newRow("lines that mean nothing") << QByteArray("[unclosed\n=no key\n  ; note\nword\n");
}

void tst_IniText::renderIsByteExact()
{
    QFETCH(QByteArray, bytes);

    QCOMPARE(IniText(bytes).render(), bytes);
}

void tst_IniText::escapesBothWays_data()
{
    // The value as the program holds it, and the one exact text it must be written as, quotes
    // included.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    // A null QString compares equal to an empty one, so reading back an empty string satisfies
    // this row.
    QTest::newRow("empty") << QString() << R"("")";
    QTest::newRow("blanks at the ends") << "  7:30 PM "
                                        << R"("  7:30 PM ")";
    // The value ends in a backslash. Written singly, it would escape the closing quote and the
    // text would no longer end there.
    QTest::newRow("backslash") << R"(C:\dir\)"
                               << R"("C:\\dir\\")";
    QTest::newRow("double quote") << R"(say "hi")"
                                  << R"("say \"hi\"")";
    QTest::newRow("line breaks and tab") << "\r\n\t"
                                         << R"("\r\n\t")";
    // Built from single characters, since a NUL inside a literal would cut the string short. The
    // escapes take two upper-case hex digits, and DEL (0x7f) counts as a control character too.
    QTest::newRow("other control characters")
        << (QString(QChar(0)) + QChar(0x01) + QChar(0x1b) + QChar(0x1f) + QChar(0x7f))
        << R"("\x00\x01\x1B\x1F\x7F")";
    // U+0080 and the no-break space U+00A0 follow DEL, yet stay as they are: escaping by number
    // ends at 0x7f, apart from unpaired surrogates.
    QTest::newRow("non-ASCII as itself") << "Grüße, é, \u00a0, \u0080"
                                         << "\"Grüße, é, \u00a0, \u0080\"";
    QTest::newRow("surrogate pair as itself") << "\U0001F600"
                                              << "\"\U0001F600\"";
    QTest::newRow("unpaired high surrogate")
        << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b")) << R"("a\uD800b")";
    QTest::newRow("unpaired low surrogate at the end")
        << (QStringLiteral("a") + QChar(0xdfff)) << R"("a\uDFFF")";
    // A low half followed by a high half is no pair, so each of the two is escaped by itself.
    QTest::newRow("surrogates in the wrong order")
        << (QString(QChar(0xde00)) + QChar(0xd83d)) << R"("\uDE00\uD83D")";
    // Doubling the backslash keeps these as text. Without it the first two characters would read
    // back as a line feed.
    QTest::newRow("escape look-alikes") << R"(\n \x41 \uD800)"
                                        << R"("\\n \\x41 \\uD800")";
    QTest::newRow("comment and section look-alikes") << "; [Startup] a=b # c"
                                                     << R"("; [Startup] a=b # c")";
}

// The one table of escapes, both ways: what is written reads back as the value.
void tst_IniText::escapesBothWays()
{
    QFETCH(QString, value);
    QFETCH(QString, text);

    // Each direction is held against fixed text, so a mistake made the same way in writing and
    // reading cannot cancel itself out.
    QCOMPARE(IniText::quoted(value), text);
    QCOMPARE(IniText::unquoted(text), value);
}

// The columns stand the other way round from the table above: these texts are only read, as
// writing the value again would not give the same text.
void tst_IniText::handWrittenValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    QTest::newRow("bare, blanks trimmed") << "  7:30 PM \t"
                                          << "7:30 PM";
    // Escapes count only between quotes, so the \n at the end of this path remains a backslash and
    // a letter.
    QTest::newRow("bare backslashes as they are") << R"(C:\dir\n)"
                                                  << R"(C:\dir\n)";
    // Blanks outside the quotes are dropped and those inside are kept, which is how a value can
    // begin or end with blanks.
    QTest::newRow("blanks around the quotes") << R"(  "  4  "  )"
                                              << "  4  ";
    QTest::newRow("text after the closing quote") << R"("4" ; four)"
                                                  << "4";
    // The text ends in a blank after the x, and the expected value does not have it: without a
    // closing quote, blanks at the end of the line are not protected.
    QTest::newRow("unclosed quote runs to the end") << R"("4 x )"
                                                    << "4 x";
    // Nothing follows the backslash that it could escape, so it stands for itself, and reading
    // must not run past the end.
    QTest::newRow("backslash at the very end") << R"("4\)"
                                               << R"(4\)";
    QTest::newRow("unknown escape as it is") << R"("\q\a")"
                                             << R"(\q\a)";
    // Codes above 0x7f are read as well, though é is written as itself and not as \xE9.
    QTest::newRow("hex escape of a letter, lower case") << R"("\x41\x7a\xe9")"
                                                        << "Azé";
    // The character after the 4 is the closing quote, not a digit, so the escape is incomplete and
    // its characters stay as text.
    QTest::newRow("hex escape with one digit") << R"("\x4")"
                                               << R"(\x4)";
    // The two digits are the last characters and no quote closes the value. A bounds check that is
    // one too strict would leave the escape unread.
    QTest::newRow("hex escape with digits at the end") << R"("\x41)"
                                                       << "A";
    QTest::newRow("hex escape with no hex digits") << R"("\xg1")"
                                                   << R"(\xg1)";
    // The two escapes yield neighbouring UTF-16 units that form one character: 0x10000 + 0x3D *
    // 0x400 + 0x200 = 0x1F600.
    QTest::newRow("escaped surrogate pair") << R"("\uD83D\uDE00")"
                                            << "\U0001F600";
    QTest::newRow("\\u of no surrogate is text") << R"("\u0041")"
                                                 << R"(\u0041)";
    QTest::newRow("\\u with three digits") << R"("\uD80")"
                                           << R"(\uD80)";
}

// Forms the program never writes, as a hand editor may.
void tst_IniText::handWrittenValues()
{
    QFETCH(QString, text);
    QFETCH(QString, value);

    QCOMPARE(IniText::unquoted(text), value);
}

void tst_IniText::lookups_data()
{
    // A row expects "default" where the lookup must find nothing, so no row may use that word as a
    // stored value.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray saved = "[Startup]\nLastAlarm=\"   Alarm not set\"\nLastOpt=\"1\"\n";
    QTest::newRow("as saved") << saved << "LastAlarm"
                              << "   Alarm not set";
    QTest::newRow("key in other case") << saved << "LASTOPT"
                                       << "1";
    QTest::newRow("missing key") << saved << "Lastnum"
                                 << "default";
    // A comparison of the first characters alone would take LastOptX for LastOpt and return 4.
    QTest::newRow("key name only a prefix") << QByteArray("[Startup]\nLastOptX=4\n") << "LastOpt"
                                            << "default";
    // The line is split at its first equals sign, so later ones belong to the value.
    QTest::newRow("second equals sign in the value") << QByteArray("[Startup]\nA=b=c\n") << "A"
                                                     << "b=c";
    QTest::newRow("blanks inside the key name")
        << QByteArray("[Startup]\n Last Opt = 4\n") << "Last Opt"
        << "4";
    QTest::newRow("key before any section") << QByteArray("A=1\n[Startup]\n") << "A"
                                            << "default";
    QTest::newRow("key of another section") << QByteArray("[Startup]\n[Other]\nA=1\n") << "A"
                                            << "default";
    QTest::newRow("commented-out key") << QByteArray("[Startup]\n;A=1\n # A=2\n") << "A"
                                       << "default";
    // Blanks around the brackets and inside them do not count, nor does case, and a comment may
    // follow the closing bracket.
    QTest::newRow("header with a comment") << QByteArray("  [ startup ] ; mine\nA=1\n") << "A"
                                           << "1";
    // Text that is not a comment makes the line no header at all, so A=1 belongs to no section.
    QTest::newRow("header with text after it is none") << QByteArray("[Startup] x\nA=1\n") << "A"
                                                       << "default";
    QTest::newRow("first of two keys") << QByteArray("[Startup]\nA=1\nA=2\n") << "A"
                                       << "1";
    // The search goes on past the first [Startup], which has no A, passes over the 9 under [Other]
    // and finds the 3 in the second part.
    QTest::newRow("section split in two")
        << QByteArray("[Startup]\nB=1\n[Other]\nA=9\n[STARTUP]\nA=3\n") << "A"
        << "3";
    // The undecodable line must not spoil its neighbour: the bytes c3 a9 still read as é.
    QTest::newRow("other lines not UTF-8")
        << QByteArray("[Startup]\n\xff\xfe=1\nA=\"\xc3\xa9\"\n") << "A"
        << "é";
    QTest::newRow("byte order mark before the header")
        << QByteArray("\xef\xbb\xbf[Startup]\r\nA=1\r\n") << "A"
        << "1";
    QTest::newRow("CR only") << QByteArray("[Startup]\rA=1\rB=2") << "B"
                             << "2";
}

void tst_IniText::lookups()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // No row spells its header "StartUp", so each row that finds a value also shows that section
    // names match regardless of case.
    QCOMPARE(IniText(bytes).value(QStringLiteral("StartUp"), key, QStringLiteral("default")),
             expected);
}

void tst_IniText::changes_data()
{
    // The value set is "v" in every row, so the rows differ in the text around it and the key.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no text") << QByteArray() << "Key" << QByteArray("[Startup]\nKey=\"v\"\n");
    // Everything after the blanks that follow the equals sign is replaced, the "; old" included.
    // The key's own spelling, the tab and the header stay.
    QTest::newRow("key keeps its spelling and spacing")
        << QByteArray("[StartUp]\n kEY =\t 4 ; old\nB=2\n") << "Key"
        << QByteArray("[StartUp]\n kEY =\t \"v\"\nB=2\n");
    // The new line goes straight after A=1, so the note and the blank line remain in front of the
    // next section.
    QTest::newRow("new key after the section's last key")
        << QByteArray("[Startup]\nA=1\n; note\n\n[Other]\nB=2\n") << "Key"
        << QByteArray("[Startup]\nA=1\nKey=\"v\"\n; note\n\n[Other]\nB=2\n");
    QTest::newRow("new key in an empty section")
        << QByteArray("[startup]\n[Other]\nB=2\n") << "Key"
        << QByteArray("[startup]\nKey=\"v\"\n[Other]\nB=2\n");
    QTest::newRow("new key in the first of two sections")
        << QByteArray("[Startup]\nA=1\n[Other]\n[Startup]\nB=2\n") << "Key"
        << QByteArray("[Startup]\nA=1\nKey=\"v\"\n[Other]\n[Startup]\nB=2\n");
    // An existing key is changed where it is. Adding one to the first section instead would leave
    // two, and lookups take the first.
    QTest::newRow("key found in the second of two sections")
        << QByteArray("[Startup]\nA=1\n[Startup]\nKey=2\n") << "Key"
        << QByteArray("[Startup]\nA=1\n[Startup]\nKey=\"v\"\n");
    QTest::newRow("a blank line before a new section")
        << QByteArray("[Other]\nB=2\n") << "Key"
        << QByteArray("[Other]\nB=2\n\n[Startup]\nKey=\"v\"\n");
    // B=2 first gets the line end it lacks, then come the separating blank line and the new
    // section.
    QTest::newRow("new section after a last line without its end")
        << QByteArray("[Other]\nB=2") << "Key"
        << QByteArray("[Other]\nB=2\n\n[Startup]\nKey=\"v\"\n");
    QTest::newRow("no second blank line")
        << QByteArray("; mine\n\n") << "Key" << QByteArray("; mine\n\n[Startup]\nKey=\"v\"\n");
    QTest::newRow("new key after a last line without its end")
        << QByteArray("[Startup]\nA=1") << "Key" << QByteArray("[Startup]\nA=1\nKey=\"v\"\n");
    QTest::newRow("CR LF throughout: new lines take CR LF")
        << QByteArray("\xef\xbb\xbf[Other]\r\nB=2\r\n") << "Key"
        << QByteArray("\xef\xbb\xbf[Other]\r\nB=2\r\n\r\n[Startup]\r\nKey=\"v\"\r\n");
    // One CR LF among LF lines is enough to make the new line end in LF, while the old CR LF stays
    // as it was.
    QTest::newRow("mixed line ends: new lines take LF")
        << QByteArray("[Startup]\r\nA=1\n") << "Key" << QByteArray("[Startup]\r\nA=1\nKey=\"v\"\n");
    QTest::newRow("CR only: new lines take CR")
        << QByteArray("[Startup]\rA=1") << "Key" << QByteArray("[Startup]\rA=1\rKey=\"v\"\r");
    QTest::newRow("a key of the same name elsewhere is left")
        << QByteArray("Key=1\n[Other]\nKey=2\n;Key=3\n") << "Key"
        << QByteArray("Key=1\n[Other]\nKey=2\n;Key=3\n\n[Startup]\nKey=\"v\"\n");
    // The undecodable value of Key is replaced as a whole, but the line above it keeps its bytes
    // ff and fe.
    QTest::newRow("bytes that are not UTF-8 kept")
        << QByteArray("[Startup]\n\xff=\xfe\nKey=\xc3\n") << "Key"
        << QByteArray("[Startup]\n\xff=\xfe\nKey=\"v\"\n");
    QTest::newRow("new key in UTF-8") << QByteArray("[Startup]\n") << "Schlüssel"
                                      << QByteArray("[Startup]\nSchl\xc3\xbcssel=\"v\"\n");
    QTest::newRow("new key beside a value holding an escaped surrogate")
        << QByteArray("[Startup]\nA=\"\\uD800\"\n") << "Key"
        << QByteArray("[Startup]\nA=\"\\uD800\"\nKey=\"v\"\n");
}

void tst_IniText::changes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    IniText text(before);
    // The result tells whether the names could be stored, and must be true for every row here.
    QVERIFY(text.setValue(section, key, QStringLiteral("v")));
    QCOMPARE(text.render(), after);
    QCOMPARE(text.value(section, key, {}), QStringLiteral("v"));
    // The rendered text parses to the same model.
    QCOMPARE(IniText(after).value(section, key, {}), QStringLiteral("v"));
}

// One name is unfit in each row and the other is good, so a refusal can only come from the name
// under test.
void tst_IniText::unstorableNamesChangeNothing_data()
{
    QTest::addColumn<QString>("sectionName");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty section") << QString() << "Key";
    // The bracket inside the name would close the header early.
    QTest::newRow("section with a bracket") << "Start]up"
                                            << "Key";
    // Blanks inside the brackets are dropped on reading, so this name would come back as Startup,
    // a different section.
    QTest::newRow("section with a blank at its start") << " Startup"
                                                       << "Key";
    QTest::newRow("empty key") << section << QString();
    // Split at the first equals sign, the line would read back as key A with a value starting with
    // B.
    QTest::newRow("key with an equals sign") << section << "A=B";
    QTest::newRow("key opening a section") << section << "[Key";
    QTest::newRow("key starting a comment") << section << "#Key";
    QTest::newRow("key with a blank at its end") << section << "Key ";
    // The name would break into two lines, and neither would hold the key.
    QTest::newRow("key with a line feed") << section << "Ke\ny";
    QTest::newRow("key with DEL") << section << (QStringLiteral("Key") + QChar(0x7f));
    QTest::newRow("key with an unpaired surrogate")
        << section << (QStringLiteral("Key") + QChar(0xd800));
}

void tst_IniText::unstorableNamesChangeNothing()
{
    QFETCH(QString, sectionName);
    QFETCH(QString, key);

    const QByteArray before = "[Startup]\nKey=1\n";
    IniText text(before);
    // The two checks and setValue must agree: a caller may ask first or look at the result.
    QVERIFY(!IniText::isStorableSection(sectionName) || !IniText::isStorableKey(key));
    QVERIFY(!text.setValue(sectionName, key, QStringLiteral("v")));
    QCOMPARE(text.render(), before);
    // The text does hold Key=1 under [Startup], so "Key " and " Startup" must not be trimmed into
    // a match here.
    QCOMPARE(text.value(sectionName, key, QStringLiteral("default")), QStringLiteral("default"));
}

// The text model needs no window system, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_IniText)
#include "tst_initext.moc"
