/*
 * The record format of the phone list: the Windows-1252 bytes of names and
 * numbers, the 25-byte fields, the record count of a file, the characters a
 * phone number may hold and the trimming of the padding.
 */
#include "dialer/PhoneRecord.h"

#include <QTest>

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there, so the two must be renamed together.
class tst_PhoneRecord : public QObject
{
    Q_OBJECT

private slots:
    void toWindows1252_data();
    void toWindows1252();
    void everyByteSurvivesReadAndWrite();
    void field_data();
    void field();
    void decodeSplitsNameAndNumber();
    void countIn_data();
    void countIn();
    void trimBlanks_data();
    void trimBlanks();
};

void tst_PhoneRecord::toWindows1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("Bob 555-1234") << QByteArray("Bob 555-1234");
    QTest::newRow("Latin-1 letters")
        << QStringLiteral("Zoë Müller") << QByteArray("Zo\xEB M\xFCller");
    // The euro sign is U+20AC, yet its byte is 0x80: a plain Latin-1 conversion would fail here.
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\x80");
    // The byte literals are split because a hex escape swallows the hex digits after it: \x91
    // followed directly by a would be read as the one number 0x91a.
    QTest::newRow("typographic quotes and dashes") << QStringLiteral("‘a’ “b” – — …")
                                                   << QByteArray("\x91"
                                                                 "a\x92 \x93"
                                                                 "b\x94 \x96 \x97 \x85");
    QTest::newRow("letters of the upper control range")
        << QStringLiteral("ŠšŽžŒœŸƒ") << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
    QTest::newRow("no-break space and y with diaeresis")
        << QStringLiteral("\u00A0ÿ") << QByteArray("\xA0\xFF");
    QTest::newRow("letters the set lacks") << QStringLiteral("Łódź 日本")
                                           << QByteArray("?\xF3"
                                                         "d? ??");
    // The emoji takes two UTF-16 units, a surrogate pair, but must give one question mark, not
    // two.
    QTest::newRow("outside the basic plane is one character")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // The e and the combining diaeresis are two characters in the text and must become the single
    // byte 0xEB, so composing comes before the lookup.
    QTest::newRow("decomposed letter is composed")
        << QStringLiteral("Zoe\u0308") << QByteArray("Zo\xEB");
    QTest::newRow("unassigned byte keeps its control character")
        << QString(QChar(0x81)) << QByteArray("\x81");
    // Byte 0x80 already means the euro sign. Writing U+0080 as 0x80 would read back as another
    // character, so it becomes a question mark, unlike U+0081 above.
    QTest::newRow("control character whose byte is taken")
        << QString(QChar(0x80)) << QByteArray("?");
}

void tst_PhoneRecord::toWindows1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PhoneRecord::toWindows1252(text), bytes);
}

// Lists written elsewhere may hold any byte: a change that keeps a field must write it back
// unaltered, so reading and writing again is the identity on all 256 bytes.
void tst_PhoneRecord::everyByteSurvivesReadAndWrite()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = PhoneRecord::fromWindows1252(all);
    QCOMPARE(text.size(), 256);
    // The round trip alone would also pass with a wrong but reversible table; these three spot
    // checks pin the direction and the values of the mapping.
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
    QCOMPARE(text.at(0xE9), QChar(0x00E9));
    QCOMPARE(PhoneRecord::toWindows1252(text), all);
}

void tst_PhoneRecord::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short is padded with blanks")
        << QStringLiteral("Bob") << QByteArray("Bob").append(22, ' ');
    QTest::newRow("empty is all blanks") << QString() << QByteArray(25, ' ');
    QTest::newRow("exactly 25 stays") << QString(25, u'x') << QByteArray(25, 'x');
    // The cut keeps the first 25 characters, A to Y, and drops Z and abcd.
    QTest::newRow("30 characters are cut to 25") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd")
                                                 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Ten characters give ten bytes, so 15 blanks follow. Counting UTF-8 bytes would give 12 and
    // pad too little.
    QTest::newRow("a non-ASCII letter is one byte")
        << QStringLiteral("Zoë Müller") << QByteArray("Zo\xEB M\xFCller").append(15, ' ');
    // The emoji fills place 25 as a question mark and the exclamation mark, the 26th character, is
    // dropped. Counting UTF-16 units would cut the pair in half.
    QTest::newRow("a character outside the basic plane counts once")
        << (QString(24, u'x') + QStringLiteral("\U0001F600!")) << QByteArray(24, 'x').append('?');
    QTest::newRow("blanks typed at the end merge with the padding")
        << QStringLiteral("Bob   ") << QByteArray("Bob").append(22, ' ');
}

void tst_PhoneRecord::field()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PhoneRecord::field(text), bytes);
}

void tst_PhoneRecord::decodeSplitsNameAndNumber()
{
    const QByteArray record =
        PhoneRecord::encode(QStringLiteral("Zoë Müller"), QStringLiteral("555-1234"));
    QCOMPARE(record.size(), PhoneRecord::recordLength);
    // The number starts at offset 25, right after the name field: 8 characters and 17 blanks.
    QCOMPARE(record.sliced(25), QByteArray("555-1234").append(17, ' '));

    // Bytes past the record are not read.
    const PhoneRecord::Record decoded = PhoneRecord::decode(record + "trailing");
    // Decoding leaves the padding in place, 10 characters and 15 blanks here; removing it is the
    // work of trimBlanks.
    QCOMPARE(decoded.name, QStringLiteral("Zoë Müller") + QString(15, u' '));
    QCOMPARE(decoded.number, QStringLiteral("555-1234") + QString(17, u' '));
}

void tst_PhoneRecord::countIn_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one byte short of a record") << 49 << 0;
    QTest::newRow("one record") << 50 << 1;
    // 120 bytes hold two records of 50; the 20 bytes left over count for nothing.
    QTest::newRow("two and a part") << 120 << 2;
    QTest::newRow("three") << 150 << 3;
}

void tst_PhoneRecord::countIn()
{
    QFETCH(int, bytes);
    QFETCH(int, records);
    QCOMPARE(PhoneRecord::countIn(bytes), records);
    // decodeAll must agree with countIn for the same size, so a part of a record at the end yields
    // no entry.
    const QList<PhoneRecord::Record> all = PhoneRecord::decodeAll(QByteArray(bytes, 'a'));
    QCOMPARE(all.size(), records);
}

void tst_PhoneRecord::trimBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("stored padding")
        << (QStringLiteral("555-1234") + QString(17, u' ')) << "555-1234";
    QTest::newRow("both ends") << QStringLiteral("  (555) 123  ") << "(555) 123";
    QTest::newRow("blanks only") << QString(25, u' ') << "";
    // The blank before the last tab stays too, since trimming stops at the first character that is
    // not a blank.
    QTest::newRow("tabs are not blanks") << QStringLiteral("\t5 \t") << "\t5 \t";
}

void tst_PhoneRecord::trimBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(PhoneRecord::trimBlanks(text), trimmed);
}

// No application object is created, so the tests here must not come to need an event loop.
QTEST_APPLESS_MAIN(tst_PhoneRecord)
#include "tst_phonerecord.moc"
