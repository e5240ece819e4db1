// The plain rules under the dial backends: the digits a checked number gives the engines,
// text from a bus or socket cut to something fit to show, and baresip's netstring framing.
#include "TestSuite.h"
#include "services/DialNumber.h"
#include "services/Netstring.h"

#include <QtTest>

// Feeds input and expected output to DialNumber::digits, DialNumber::shown, Netstring::encode and
// Netstring::Reader. QtTest runs a slot once for each row of the slot with the same name plus
// _data, so the columns declared there must match the QFETCH calls in name and type. The limit
// test has no rows, because it feeds one reader piece by piece and looks at its state in between.
class tst_DialText : public TestSuite
{
    Q_OBJECT

private slots:
    void digits_data();
    void digits();
    void shown_data();
    void shown();
    void netstrings_data();
    void netstrings();
    void netstringLimitHolds();
};

void tst_DialText::digits_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("digits");
    QTest::newRow("separators dropped") << "(555) 123-4567"
                                        << "5551234567";
    QTest::newRow("digits alone") << "5551234"
                                  << "5551234";
    QTest::newRow("blanks only") << "   "
                                 << "";
    // One character that is neither digit nor separator empties the whole result. It is not
    // dropped as a bracket is, so this row gives "" and not "15551234".
    QTest::newRow("plus refused") << "+15551234"
                                  << "";
    QTest::newRow("letters refused") << "555-CALL"
                                     << "";
    // U+0661 is a decimal digit to Unicode, so QChar::isDigit accepts it. Only the digits 0 to 9
    // may pass here.
    QTest::newRow("other script's digit refused") << QStringLiteral("555\u0661") << "";
    QTest::newRow("address smuggled in") << "555@evil.example"
                                         << "";
}

void tst_DialText::digits()
{
    QFETCH(QString, number);
    QFETCH(QString, digits);
    QCOMPARE(DialNumber::digits(number), digits);
}

void tst_DialText::shown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Pixel 7" << 40 << "Pixel 7";
    // Newline, tab and blank between A and B shrink to one blank. The escape character goes but
    // its printable rest, "[31m", stays, and the direction override after C goes too.
    QTest::newRow("control characters and runs of blanks")
        << QStringLiteral("A\n\tB \x1b[31m  C\u202e") << 40 << "A B [31m C";
    // The ellipsis counts towards the limit: 9 letters and 1 ellipsis make 10.
    QTest::newRow("cut with an ellipsis")
        << QString(100, u'x') << 10 << QString(9, u'x') + QChar(0x2026);
    QTest::newRow("exactly the limit") << QString(10, u'y') << 10 << QString(10, u'y');
    QTest::newRow("huge text") << QString(1000000, u'z') << 20 << QString(19, u'z') + QChar(0x2026);
    QTest::newRow("blank") << " \n " << 40 << "";
}

void tst_DialText::shown()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, shown);
    QCOMPARE(DialNumber::shown(text, max), shown);
}

void tst_DialText::netstrings_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<bool>("failed");
    QTest::newRow("one") << QByteArrayList{"5:hello,"} << QByteArrayList{"hello"} << false;
    QTest::newRow("two in one piece")
        << QByteArrayList{"1:a,2:bc,"} << QByteArrayList{"a", "bc"} << false;
    // The pieces join to 10:{"a":true}, with even the length cut in two, so the reader has to keep
    // an unfinished length between calls.
    QTest::newRow("split everywhere") << QByteArrayList{"1", "0:{\"a\":", "true}", ","}
                                      << QByteArrayList{"{\"a\":true}"} << false;
    // A length of zero yields one empty message, which differs from yielding none.
    QTest::newRow("empty message") << QByteArrayList{"0:,"} << QByteArrayList{""} << false;
    QTest::newRow("missing comma") << QByteArrayList{"2:abX"} << QByteArrayList{} << true;
    QTest::newRow("not a length") << QByteArrayList{"x:abc,"} << QByteArrayList{} << true;
    QTest::newRow("no length") << QByteArrayList{":abc,"} << QByteArrayList{} << true;
    // A message completed before the garbage is still handed out, although the reader ends up
    // failed.
    QTest::newRow("good, then garbage")
        << QByteArrayList{"1:a,", "junk"} << QByteArrayList{"a"} << true;
    QTest::newRow("length past the limit")
        << QByteArrayList{"99999999:"} << QByteArrayList{} << true;
    // No colon ever comes, so the reader has to give up on the digits alone.
    QTest::newRow("endless digits")
        << QByteArrayList{QByteArray(64, '1')} << QByteArrayList{} << true;
}

void tst_DialText::netstrings()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArrayList, messages);
    QFETCH(bool, failed);
    Netstring::Reader reader(1024);
    QByteArrayList got;
    for (const QByteArray &piece : pieces)
        got += reader.add(piece);
    QCOMPARE(got, messages);
    QCOMPARE(reader.failed(), failed);
    for (const QByteArray &m : messages)
        QCOMPARE(Netstring::Reader(1024).add(Netstring::encode(m)), QByteArrayList{m});
}

void tst_DialText::netstringLimitHolds()
{
    // A peer that announces the largest message allowed and sends it a byte at a time is
    // held to that size, and no message comes out before its end.
    Netstring::Reader reader(1024);
    QVERIFY(reader.add("1024:").isEmpty());
    for (int i = 0; i < 1024; ++i)
        QVERIFY(reader.add("x").isEmpty());
    // The 5 is the size of "1024:", so the bound holds whether or not the reader still keeps the
    // prefix.
    QVERIFY(reader.pending() <= 1024 + 5);
    QCOMPARE(reader.add(",").value(0).size(), 1024);
    QCOMPARE(reader.pending(), 0);
    QVERIFY(!reader.failed());
}

QTEST_MAIN(tst_DialText)
#include "tst_dialtext.moc"
