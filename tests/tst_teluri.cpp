/*
 * Table tests for turning a phone number link into the number box's number:
 * the forms a page or a contact card writes (global numbers, local ones with
 * their context, extensions, escapes, separators), and every way a link is
 * refused. Every accepted number must pass the dial rule.
 */
#include "dialer/DialRules.h"
#include "dialer/TelUri.h"

#include <QTest>

// Lets a QVariant hold the enum, which the table columns and QFETCH need.
Q_DECLARE_METATYPE(TelRefusal)

class tst_TelUri : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void prefix_data();
    void prefix();
    void keptForAPlan_data();
    void keptForAPlan();
};

void tst_TelUri::accepted_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("number");

    // The default prefix is 00 and takes the place of the plus; the digits and hyphens after it
    // stay as written.
    QTest::newRow("global, with hyphens") << "tel:+1-201-555-0123"
                                          << "001-201-555-0123";
    QTest::newRow("global, digits only") << "tel:+442079460000"
                                         << "00442079460000";
    QTest::newRow("local") << "tel:555-1234"
                           << "555-1234";
    QTest::newRow("local with a domain context") << "tel:7042;phone-context=example.com"
                                                 << "7042";
    // The context is dropped, not put in front of the number, although it has a plus of its own.
    QTest::newRow("local with a number context") << "tel:863-1234;phone-context=+1-914-555"
                                                 << "863-1234";
    QTest::newRow("extension dropped") << "tel:+1-201-555-0123;ext=1234"
                                       << "001-201-555-0123";
    QTest::newRow("subaddress and other parameters dropped")
        << "tel:+358-555-1234567;isub=1411;postd=pp22"
        << "00358-555-1234567";
    // Parameters are cut off without a check of their text: the same %zz within the number is
    // refused.
    QTest::newRow("parameter with odd text, dropped") << "tel:555;x=%zz*#/?"
                                                      << "555";
    QTest::newRow("escaped command in a parameter, dropped undecoded") << "tel:555;x=%0DATH"
                                                                       << "555";
    QTest::newRow("scheme in capitals") << "TEL:555-1234"
                                        << "555-1234";
    // %35 is the digit 5 and %2D the hyphen, so the escapes are decoded before the characters are
    // judged.
    QTest::newRow("escaped digits and hyphen") << "tel:%35%35%35%2D1234"
                                               << "555-1234";
    // The plus is looked for after decoding, so %2B gets the prefix as well.
    QTest::newRow("escaped plus") << "tel:%2B1-201-555-0123"
                                  << "001-201-555-0123";
    QTest::newRow("escaped blanks, upper and lower hex") << "tel:555%201234%20%2d%2D1"
                                                         << "555 1234 --1";
    QTest::newRow("parentheses and blanks kept") << "tel:(555) 123-4567"
                                                 << "(555) 123-4567";
    QTest::newRow("dots become hyphens") << "tel:+1.201.555.0123"
                                         << "001-201-555-0123";
    // The blanks come from escapes, so trimming has to follow the decoding.
    QTest::newRow("blanks at both ends trimmed") << "tel:%20%20555-1234%20"
                                                 << "555-1234";
    // The bound is inclusive, and a local number gets no prefix that could push it over.
    QTest::newRow("longest number")
        << "tel:" + QString(maxTelNumberLength, u'1') << QString(maxTelNumberLength, u'1');
}

// Converts each link, then feeds the result back as a link with an empty prefix. An empty prefix
// refuses global numbers, so the second pass also shows that no plus is left.
void tst_TelUri::accepted()
{
    QFETCH(QString, uri);
    QFETCH(QString, number);

    const TelNumber result = telUriToNumber(uri, defaultInternationalPrefix());
    QCOMPARE(result.refusal, TelRefusal::None);
    QCOMPARE(result.number, number);
    QVERIFY(isDialableNumber(result.number));
    // Nothing is left to convert: the number as a link reads back as itself.
    QCOMPARE(telUriToNumber("tel:" + number, QString()).number, number);
}

void tst_TelUri::refused_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<TelRefusal>("refusal");

    QTest::newRow("empty text") << "" << TelRefusal::NotTel;
    QTest::newRow("a bare number") << "555-1234" << TelRefusal::NotTel;
    QTest::newRow("another scheme: sip") << "sip:alice@example.com" << TelRefusal::NotTel;
    QTest::newRow("another scheme: callto") << "callto:555-1234" << TelRefusal::NotTel;
    QTest::newRow("scheme not at the start") << " tel:555" << TelRefusal::NotTel;
    QTest::newRow("tel: and nothing") << "tel:" << TelRefusal::NoNumber;
    QTest::newRow("only a plus") << "tel:+" << TelRefusal::NoNumber;
    // Every character here may stand in a number, but without a digit there is nothing to dial.
    QTest::newRow("only separators") << "tel:(-) ." << TelRefusal::NoNumber;
    QTest::newRow("only parameters") << "tel:;ext=123" << TelRefusal::NoNumber;
    QTest::newRow("letters") << "tel:1-800-FLOWERS" << TelRefusal::NotDialable;
    QTest::newRow("hex digits of a local number") << "tel:5a5b" << TelRefusal::NotDialable;
    QTest::newRow("star and hash") << "tel:*67#" << TelRefusal::NotDialable;
    QTest::newRow("plus in the middle") << "tel:1+555" << TelRefusal::NotDialable;
    QTest::newRow("two slashes") << "tel://555-1234" << TelRefusal::NotDialable;
    QTest::newRow("comma pause") << "tel:555,,1234" << TelRefusal::NotDialable;
    QTest::newRow("escaped letter") << "tel:555%41" << TelRefusal::NotDialable;
    QTest::newRow("escape cut short") << "tel:555%2" << TelRefusal::NotDialable;
    QTest::newRow("escape of no hex") << "tel:555%zz" << TelRefusal::NotDialable;
    // %25 decodes to a percent sign, leaving "%35". Decoding that again would give a 5 and accept
    // the link, so there must be one pass only.
    QTest::newRow("escaped percent is no second escape") << "tel:%2535" << TelRefusal::NotDialable;
    // Parameters are split off before decoding. The semicolon from %3B therefore stays in the
    // number, where it is not allowed.
    QTest::newRow("escaped semicolon stays in the number")
        << "tel:555%3B1" << TelRefusal::NotDialable;
    // Only ASCII digits count. A Unicode-wide test such as QChar::isDigit() would let these
    // through.
    QTest::newRow("fullwidth digits")
        << QString::fromUtf8("tel:\uFF15\uFF15\uFF15") << TelRefusal::NotDialable;
    QTest::newRow("escaped UTF-8 digit of another script")
        << "tel:%D9%A5%D9%A5" << TelRefusal::NotDialable;
    // U+202E is a format character, not a control character, hence the refusal as not dialable.
    QTest::newRow("right-to-left override")
        << QString::fromUtf8("tel:555\u202E1234") << TelRefusal::NotDialable;
    // The letters alone would make this NotDialable; the control character takes precedence.
    QTest::newRow("carriage return") << "tel:555\r\nATZ" << TelRefusal::ControlCharacter;
    QTest::newRow("tab") << "tel:555\t1234" << TelRefusal::ControlCharacter;
    // The NUL is appended as a QChar because a plain string literal would be read as ending there.
    QTest::newRow("NUL") << QString("tel:555") + QChar(0) + "1" << TelRefusal::ControlCharacter;
    // A raw control character is refused anywhere in the link, even in a parameter that would be
    // dropped. An escaped one counts only within the number, since parameters are not decoded.
    QTest::newRow("control character in a parameter")
        << "tel:555;ext=1\x7f" << TelRefusal::ControlCharacter;
    QTest::newRow("C1 control") << QString::fromUtf8("tel:555\u0085")
                                << TelRefusal::ControlCharacter;
    QTest::newRow("escaped carriage return") << "tel:555%0DATH" << TelRefusal::ControlCharacter;
    QTest::newRow("escaped NUL") << "tel:555%00" << TelRefusal::ControlCharacter;
    QTest::newRow("number over the bound")
        << "tel:" + QString(maxTelNumberLength + 1, u'1') << TelRefusal::TooLong;
    // One digit under the bound, but the two characters of the prefix replace the plus and make it
    // one over. The bound applies to the finished number.
    QTest::newRow("prefix pushes the number over the bound")
        << "tel:+" + QString(maxTelNumberLength - 1, u'1') << TelRefusal::TooLong;
    // The number is only 555; here the length of the whole link is what exceeds its own bound.
    QTest::newRow("link over the bound, in its parameters")
        << "tel:555;phone-context=" + QString(maxTelUriLength, u'a') << TelRefusal::TooLong;
    QTest::newRow("a megabyte of digits") << "tel:" + QString(1 << 20, u'5') << TelRefusal::TooLong;
}

void tst_TelUri::refused()
{
    QFETCH(QString, uri);
    QFETCH(TelRefusal, refusal);

    const TelNumber result = telUriToNumber(uri, defaultInternationalPrefix());
    QCOMPARE(result.refusal, refusal);
    // A refusal comes with an empty number, so a caller never gets a partly converted one.
    QVERIFY(result.number.isEmpty());
}

void tst_TelUri::prefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<TelRefusal>("refusal");
    QTest::addColumn<QString>("number");

    QTest::newRow("North America")
        << "011"
        << "tel:+44-20-7946-0000" << TelRefusal::None << "01144-20-7946-0000";
    // The prefix is joined to the number as it stands, its inner blank included and with nothing
    // in between: "0 00" and "49 30 1234" give "0 0049 30 1234".
    QTest::newRow("with a blank, as a line prefix")
        << "0 00"
        << "tel:+49 30 1234" << TelRefusal::None << "0 0049 30 1234";
    QTest::newRow("empty prefix refuses a global number")
        << ""
        << "tel:+1-201-555-0123" << TelRefusal::BadPrefix << "";
    QTest::newRow("prefix with a plus") << "+"
                                        << "tel:+1-201" << TelRefusal::BadPrefix << "";
    QTest::newRow("prefix of letters") << "abc"
                                       << "tel:+1-201" << TelRefusal::BadPrefix << "";
    // A prefix needs at least one digit, even if its characters are allowed in a number.
    QTest::newRow("prefix of separators only") << "--"
                                               << "tel:+1-201" << TelRefusal::BadPrefix << "";
    QTest::newRow("prefix too long") << QString(maxInternationalPrefixLength + 1, u'0')
                                     << "tel:+1-201" << TelRefusal::BadPrefix << "";
    // The prefix is judged only when a plus has to be replaced, so a bad one does not block local
    // numbers.
    QTest::newRow("bad prefix leaves a local number alone")
        << "abc"
        << "tel:555-1234" << TelRefusal::None << "555-1234";
}

void tst_TelUri::prefix()
{
    QFETCH(QString, prefix);
    QFETCH(QString, uri);
    QFETCH(TelRefusal, refusal);
    QFETCH(QString, number);

    const TelNumber result = telUriToNumber(uri, prefix);
    QCOMPARE(result.refusal, refusal);
    QCOMPARE(result.number, number);
}

// This conversion takes no prefix: the plus stays and the international flag reports it. An empty
// number in a row means that the link must be refused.
void tst_TelUri::keptForAPlan_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("international");

    QTest::newRow("global, + kept") << "tel:+1-201-555-0123"
                                    << "+1-201-555-0123" << true;
    // The escaped blank stays a blank while the dots become hyphens, as in the conversion with a
    // prefix.
    QTest::newRow("global, dots and blanks") << "tel:+49%2030.123.4567"
                                             << "+49 30-123-4567" << true;
    QTest::newRow("global, extension dropped") << "tel:+44-20-7946-0018;ext=9"
                                               << "+44-20-7946-0018" << true;
    // The flag follows the number itself; the plus in the context does not make it international.
    QTest::newRow("local, as written") << "tel:863-1234;phone-context=+1-914-555"
                                       << "863-1234" << false;
    QTest::newRow("a second + is no number") << "tel:++1-201"
                                             << "" << false;
}

void tst_TelUri::keptForAPlan()
{
    QFETCH(QString, uri);
    QFETCH(QString, number);
    QFETCH(bool, international);

    const TelNumber result = telUriToInternationalNumber(uri);
    QCOMPARE(result.number, number);
    QCOMPARE(result.accepted(), !number.isEmpty());
    // The flag is compared for accepted links only, so the false in the refused row is just a
    // filler.
    if (result.accepted())
        QCOMPARE(result.international, international);
}

// No application object is created, so the conversions have to work without one.
QTEST_APPLESS_MAIN(tst_TelUri)
#include "tst_teluri.moc"
